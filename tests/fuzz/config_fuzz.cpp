// The configuration reader and writer, and the numbered-record walk every
// loader uses, over any text.
#include "core/config.h"
#include "fuzz_support.h"

#include <climits>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto file = loadConfigFile(fuzz::writeInput(data, size, "input.dat"));
    String text;
    for (const auto& group : file->_grupa->_listaGrup) {
        text += group->save(u"");
        for (const int k : file->recordNumbers(group->_id, u"", INT_MIN, INT_MAX))
            text += file->getString(group->_id + u"::" + toStr(k), k & 3);
    }
    file->getFloat(u"a::b::c", 1);
    return text.size() == SIZE_MAX ? 1 : 0;
}
