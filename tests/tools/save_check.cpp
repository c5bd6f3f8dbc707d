// save-check FILE...: tells whether each save file is whole. A file is whole
// when it reads as the configuration format and writing what was read gives
// back the very same text: a file cut anywhere, or holding bytes our writer
// never writes, fails. Prints "whole" or "TORN" and the path, a line a file;
// exit code 0 when every file is whole, 1 otherwise, 2 on bad usage.
#include "core/config.h"
#include "platform/platform.h"

#include <iostream>

namespace {

bool isWhole(const String& path)
{
    bool ok = false;
    const String text = plat::loadText(path, &ok);
    if (!ok || text.empty())
        return false;
    TKDFFile file;
    file.loadFromText(text);
    if (file._grupa->_listaGrup.empty())
        return false;
    String written;
    for (const auto& group : file._grupa->_listaGrup)
        written += group->save(u"");
    return written == text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: save-check FILE..." << std::endl;
        return 2;
    }
    plat::init(plat::Backend::Headless);
    int code = 0;
    for (int i = 1; i < argc; ++i) {
        const bool whole = isWhole(fromUtf8(argv[i]));
        std::cout << (whole ? "whole " : "TORN ") << argv[i] << std::endl;
        if (!whole)
            code = 1;
    }
    plat::shutdown();
    return code;
}
