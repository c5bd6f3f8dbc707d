// The layout reader (".gui" files) with every widget kind it builds.
#include "fuzz_support.h"
#include "gui/gui.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto gui = loadGui(fuzz::writeInput(data, size, "input.gui"));
    if (gui) {
        gui->update();
        gui->draw();
    }
    return 0;
}
