#include "game/program.h"

#include "game/control.h"
#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "game/loading_screen.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "core/user_dir.h"
#include "game/links.h"
#include "gui/bmfont.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "match3/editor.h"
#include "match3/level_manager.h"
#include "match3/main_game.h"
#include "match3/match3_game.h"
#include "platform/platform.h"
#include "screens/credits.h"
#include "screens/delete_profile.h"
#include "screens/enter_text.h"
#include "screens/in_game_menu.h"
#include "screens/lose_screen.h"
#include "screens/main_menu.h"
#include "screens/pick_mode.h"
#include "screens/pop_up.h"
#include "screens/win_screen.h"
#include "tree/tree_screen.h"
#include "tree/z_buffer.h"

#include <memory>

const String applicationTitle = u"The Velmora";
const String gameFolderName = u"Velmora";
const String lockFileName = u"running.lock";
String baseDir;
String profilesDir;
String profilesListPath;
bool editorMode = false;

namespace {

bool entered = false;
bool mainStarted = false;

} // namespace

// The order is fixed: later constructors may rely on earlier globals, and the
// loading screen and the probe image load before the window opens.
void createGlobals()
{
    // The floors below reach the game layer through these from the first frame on.
    installGameLinks();
    frameTimer = std::make_shared<TDeltaTime>();
    frameTimer->SetFPS(60.f);
    guiReloadEnabled = 1;
    mainGame = std::make_shared<TMainGame>();
    treeScreen = std::make_shared<TTreeScreen>();
    mainMenu = std::make_shared<TMainMenu>();
    loseScreen = std::make_shared<TLoseScreen>();
    winScreen = std::make_shared<TWinScreen>();
    inGameMenu = std::make_shared<TInGameMenu>();
    popUp = std::make_shared<TPopUp>();
    enterText = std::make_shared<TEnterText>();
    pickMode = std::make_shared<TPickMode>();
    deleteProfile = std::make_shared<TDeleteProfile>();
    levelManager = std::make_shared<TLevelManager>();
    profileManager = std::make_shared<TProfileManager>();
    globalSnd = std::make_shared<TGlobalSnd>();
    options = std::make_shared<TOptions>();
    loadingScreen = std::make_shared<TLoadingScreen>();
    zBuffer = std::make_shared<TZBuffer>();
    credits = std::make_shared<TCredits>();
    mouse = std::make_shared<TMouse>();
    pixelImage = plat::loadImage(u"gfx/pixel.png", plat::DEFAULT_IMAGE_FLAGS);
    match3Game = std::make_shared<TMatch3Game>();
}

void programEntry()
{
    if (entered)
        return;
    entered = true;
    programMain();
}

void programMain()
{
    if (mainStarted)
        return;
    mainStarted = true;
    initBmFontModule();
    volumeModuleInit();
    createGlobals();
    bootGame();
    if (editorMode)
        runEditor();
    else
        runGame();
    quitGame();
}

void bootGame()
{
    initStartup();
    options->loadOptions();
    options->openScreen();
    if (!plat::graphicsOpen()) {
        // Without a window every screen would run unseen and could never be left.
        plat::notify(u"Can't open the graphics mode 800x600 - the game can't run without a window.");
        plat::endProgram(1);
    }
    loadAllParts();
}

void loadAllParts()
{
    loadingScreen->PART1();
    loadingScreen->PART2();
    loadingScreen->PART3();
    loadingScreen->PART4();
    loadingScreen->PART5();
    loadingScreen->PART6();
    loadingScreen->PART7();
    plat::endPreload();
}

void initStartup()
{
    // A clock that starts near zero in every process would give every run the same boards.
    plat::seedRnd(plat::entropySeed());
    createUserFolders();
    lockUserFolder();
    Paths::getPaths();
    removeInterruptedSaves();
}

void removeInterruptedSaves()
{
    std::vector<String> folders = {baseDir + u"/Data/", profilesDir};
    for (const String& name : plat::readDir(profilesDir))
        if (isProfileId(name))
            folders.push_back(profilesDir + name + u"/");
    for (const String& folder : folders)
        for (const String& name : plat::removeStaleTempFiles(folder))
            plat::printLine(u"Removed an interrupted save : " + folder + name);
}

void lockUserFolder()
{
    const int locked = plat::lockForProcess(baseDir + u"/" + lockFileName);
    if (locked == 0) {
        plat::notify(applicationTitle + u" is already running.");
        plat::endProgram(1);
    }
    if (locked < 0)
        plat::printLine(u"Can't lock the folder : " + baseDir);
}

void createUserFolders()
{
    baseDir = GetUserAppDir() + u"/." + gameFolderName;
    for (const String& path : {baseDir, baseDir + u"\\Data", baseDir + u"\\Profiles"})
        if (plat::fileType(path) == 0)
            plat::createDir(path, false);
    baseDir = replaceAll(baseDir, u"\\", u"/");
    if (plat::fileType(baseDir) == 0)
        plat::notify(u"Can't create folder: '" + baseDir + u"' !");
}

void Paths::getPaths()
{
    profilesDir = baseDir + u"/Profiles/";
    profilesListPath = profilesDir + u"profiles.dat";
}

void runGame()
{
    Control::start();
    Control::mainLoop();
}

void quitGame()
{
    // The quit can come in any frame: what the tree screen holds goes back first.
    if (treeScreen)
        treeScreen->settleForSave();
    if (profileManager)
        profileManager->save();
    if (options)
        options->saveOptions();
    plat::showPointer();
    plat::endProgram(0);
}

void programUpdateCommon()
{
    updateFrameDelta();
    if (mouse)
        mouse->update();
    if (globalSnd)
        globalSnd->update();
    // Only an F4 pressed while left Alt is down quits; asked every frame, so an
    // F4 pressed alone is dropped instead of waiting for a later Alt.
    if (plat::keyHitWhile(plat::key::F4, plat::key::LAlt) > 0 || plat::appTerminate())
        quitGame();
}

void openGraphicsWindow(int w, int h)
{
    screenWidth = w;
    screenHeight = h;
    plat::openGraphics(w, h, 0, 60);
}
