#include "game/app.h"

#include "game/program.h"
#include "platform/platform.h"

#include <cstdlib>
#include <cstring>

namespace {

// VELMORA_HEADLESS=1 runs without a window or sound device (CI smoke runs).
plat::Backend chooseBackend()
{
    const char* headless = std::getenv("VELMORA_HEADLESS");
    return headless && std::strcmp(headless, "1") == 0 ? plat::Backend::Headless : plat::Backend::Real;
}

} // namespace

int velmoraMain(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--editor") == 0)
            editorMode = true;
    plat::changeToExecutableDir(argc > 0 ? argv[0] : nullptr);
    plat::init(chooseBackend());
    // Start-up loads nearly every picture and all the effect sounds: decoding
    // them on other cores meanwhile shortens the wait for the menu.
    plat::preloadFolder(u"gfx", true);
    plat::preloadFolder(u"sfx", false);
    plat::setWindowTitle(applicationTitle);
    programEntry();
    return 0;
}
