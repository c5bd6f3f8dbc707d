// scene_shot GAME_DIR SCENE OUT.png: boots the game's screens as the game does
// (in an 800x600 window, with a throw-away profile and every tutorial hint
// done), runs one fixed scene for a few seconds and saves its last frame.
// Scenes:
//   shop [C]      the tree screen's shop page of category C (from 0)
//   held [X Y]    the tree screen with a bauble held at (X, Y) over the branches
//   win           the win summary in normal mode
//   win-relaxed   the win summary in relaxed mode
//   players       the players dialog with three players
//   board S L     level L of quest set S with one cell hovered, one selected
// Exit code 0 when the picture was saved.
#include "core/global_snd.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "game/program.h"
#include "core/user_dir.h"
#include "gui/bmfont.h"
#include "gui/mouse.h"
#include "match3/level.h"
#include "match3/level_manager.h"
#include "match3/main_game.h"
#include "match3/match3_game.h"
#include "match3/tile.h"
#include "platform/platform.h"
#include "screens/main_menu.h"
#include "screens/tutorial.h"
#include "screens/win_screen.h"
#include "tree/tree_screen.h"

#include <cstdlib>
#include <functional>
#include <iterator>
#include <iostream>

namespace {

String outPath;

bool save()
{
    const plat::Pixmap shot = plat::grabPixmap(0, 0, 800, 600);
    return shot && plat::savePixmapPNG(*shot, outPath);
}

// Runs update and draw of a screen for ms milliseconds, then saves the frame.
bool run(int ms, const std::function<void()>& update, const std::function<void()>& draw)
{
    const int end = plat::millisecs() + ms;
    for (;;) {
        plat::setClsColor(0, 0, 0);
        plat::cls();
        update();
        draw();
        if (plat::millisecs() >= end)
            return save();
        plat::flip();
    }
}

void addPlayer(const String& name)
{
    auto p = std::make_shared<TProfile>();
    p->name = name;
    const auto entry = createProfileData(p->name, p->getMyID());
    profileManager->profiles.push_back(entry);
    p->url = entry->url;
    p->QUEST_startNew();
    if (!profileManager->profile)
        profileManager->profile = p;
}

void boot()
{
    initBmFontModule();
    volumeModuleInit();
    createGlobals();
    initStartup();
    options->loadOptions();
    plat::openGraphics(800, 600, 0, 60);
    loadAllParts();
    for (const auto& hint : tutorialHints)
        hint->wykonany = 1;
    addPlayer(u"Holly");
    addPlayer(u"Nicholas Winterbourne");
    addPlayer(u"Ivy");
    profileManager->profile->stars = 260;
}

bool treeScene(bool held, int x, int y)
{
    treeScreen->prepare();
    if (!held && x >= 0 && x < static_cast<int>(treeScreen->kategorie.size()))
        treeScreen->pickCategory(*std::next(treeScreen->kategorie.begin(), x));
    if (held) {
        // A cheap bauble taken from the shop, held over the branches.
        treeScreen->pickProduct(treeScreen->kategorie.front()->produkty.front());
        plat::moveMouse(x, y);
    } else {
        plat::moveMouse(700, 300);
    }
    return run(3000, [] { treeScreen->update(); }, [] { treeScreen->draw(); });
}

bool loadLevel(int set, int number)
{
    const LevelPtr level = levelManager->QUEST_loadLevel(set, number);
    if (!level)
        return false;
    mainGame->setLevel(level);
    mainGame->prepare();
    return true;
}

bool winScene(int mode)
{
    if (!loadLevel(1, 1))
        return false;
    profileManager->profile->mode = mode;
    mainGame->gwiazdkiZebrane = 23;
    mainGame->punktyZebrane = 1750;
    mainGame->level->czas = 95;
    winScreen->prepare();
    plat::moveMouse(790, 590);
    return run(4500, [] { winScreen->update(); }, [] { winScreen->draw(); });
}

bool playersScene()
{
    mainMenu->prepare();
    profileManager->prepare();
    plat::moveMouse(790, 590);
    return run(2500, [] { profileManager->update(); }, [] { profileManager->draw(); });
}

bool boardScene(int set, int number)
{
    if (!loadLevel(set, number))
        return false;
    plat::moveMouse(790, 590);
    // The intro first; then one cell is hovered and the one beside it selected.
    const int start = plat::millisecs();
    bool aimed = false;
    return run(5000,
               [&] {
                   mainGame->update();
                   if (aimed || plat::millisecs() - start < 3500)
                       return;
                   aimed = true;
                   const auto& level = mainGame->level;
                   TilePtr hover, select;
                   for (int r = 0; r < level->rows && !select; ++r)
                       for (int c = 0; c + 1 < level->cols && !select; ++c) {
                           const auto& a = level->cellPtr(r, c);
                           const auto& b = level->cellPtr(r, c + 1);
                           if (r >= level->rows / 2 && a && b && a->td && b->td && a->available && b->available) {
                               hover = a;
                               select = b;
                           }
                       }
                   if (!select)
                       return;
                   mainGame->match3->setClicked(select);
                   plat::moveMouse(static_cast<int>(hover->constX), static_cast<int>(hover->constY));
               },
               [] { mainGame->draw(); });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: scene_shot GAME_DIR SCENE OUT.png [SET LEVEL]" << std::endl;
        return 2;
    }
    plat::init(plat::Backend::Real);
    const String here = plat::realPath(plat::currentDir()) + u"/";
    outPath = fromUtf8(argv[3]);
    if (!outPath.empty() && outPath[0] != u'/')
        outPath = here + outPath;
    if (!plat::changeDir(fromUtf8(argv[1]))) {
        std::cerr << "scene_shot: no folder " << argv[1] << std::endl;
        return 2;
    }
    boot();
    const std::string scene = argv[2];
    bool ok = false;
    if (scene == "shop")
        ok = treeScene(false, argc == 5 ? std::atoi(argv[4]) : 0, 0);
    else if (scene == "held")
        ok = treeScene(true, argc == 6 ? std::atoi(argv[4]) : 470, argc == 6 ? std::atoi(argv[5]) : 250);
    else if (scene == "win" || scene == "win-relaxed")
        ok = winScene(scene == "win" ? 0 : 1);
    else if (scene == "players")
        ok = playersScene();
    else if (scene == "board" && argc == 6)
        ok = boardScene(std::atoi(argv[4]), std::atoi(argv[5]));
    else {
        std::cerr << "scene_shot: unknown scene " << scene << std::endl;
        return 2;
    }
    if (!ok)
        std::cerr << "scene_shot: the scene could not be shown or saved" << std::endl;
    // Ends as the game does, so a sanitizer build checks for leaks while the GL driver is loaded.
    plat::endProgram(ok ? 0 : 1);
}
