// board_shot GAME_DIR SET LEVEL OUT.png: opens an 800x600 window with the real
// backend, loads the catalogues and the quest's level sets from the game data
// folder as the game does, plays the board's intro of level LEVEL of set SET
// with snow falling and the move hint shown, and saves the last frame as a PNG.
// Exit code 0 when the picture was saved.
#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "game/links.h"
#include "game/options.h"
#include "fx/particles.h"
#include "fx/snow.h"
#include "fx/sople.h"
#include "match3/catalogs.h"
#include "match3/level_manager.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"
#include "platform/platform.h"

#include <cstdlib>
#include <iostream>

namespace {

constexpr int FRAMES = 240; // the intro and the hint's fade-in, at 60 frames a second

void loadBoardPictures()
{
    loadSizes();
    loadTilesCatalog();
    loadTileBacksCatalog();
    loadBackgroundsCatalog();
    loadRamkiCatalog();
    loadBonusyCatalog();
    loadParticleImages();
    loadSnowImages();
    loadSopleCatalog();
    Poswiata::setup();
    TTileMatch::setup();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: board_shot GAME_DIR SET LEVEL OUT.png" << std::endl;
        return 2;
    }
    plat::init(plat::Backend::Real);
    const String out = plat::realPath(plat::currentDir()) + u"/";
    String target = fromUtf8(argv[4]);
    if (!target.empty() && target[0] != u'/')
        target = out + target;
    if (!plat::changeDir(fromUtf8(argv[1]))) {
        std::cerr << "board_shot: no folder " << argv[1] << std::endl;
        return 2;
    }
    if (!plat::openGraphics(800, 600, 0, 60)) {
        std::cerr << "board_shot: no window" << std::endl;
        return 1;
    }
    installGameLinks();
    options = std::make_shared<TOptions>();
    globalSnd = std::make_shared<TGlobalSnd>();
    mainGame = std::make_shared<TMainGame>();
    mainGame->tileMatch = std::make_shared<TTileMatch>();
    levelManager = std::make_shared<TLevelManager>();
    loadBoardPictures();
    levelManager->setup();
    const LevelPtr level = levelManager->QUEST_loadLevel(std::atoi(argv[2]), std::atoi(argv[3]));
    if (!level) {
        std::cerr << "board_shot: no such level" << std::endl;
        return 1;
    }
    if (level->backGround)
        level->backGround->LoadImg();
    mainGame->level = level;
    level->hideMe();
    level->_startDrawing();
    frameDelta = 1.f;
    int snowTime = 0;
    for (int frame = 0; frame < FRAMES; ++frame) {
        plat::setClsColor(0, 0, 0);
        plat::cls();
        level->update();
        // The hint shows at once, as the tutorial sets it.
        if (frame == FRAMES / 2 && mainGame->tileMatch->tile1)
            mainGame->tileMatch->time = plat::millisecs();
        mainGame->tileMatch->update();
        updateSnow(nullptr);
        if (plat::millisecs() > snowTime && !(level->backGround && level->backGround->indoor)) {
            snowTime = plat::millisecs() + 25;
            if (plat::rand(1, 2) == 1)
                createSnowFlake(plat::rand(0, 800), -30, plat::rand(25, 100), plat::rand(450, 550));
        }
        updateParticles(nullptr);
        level->draw();
        drawParticles(nullptr);
        mainGame->tileMatch->draw();
        if (frame + 1 == FRAMES) {
            const plat::Pixmap shot = plat::grabPixmap(0, 0, 800, 600);
            if (!shot || !plat::savePixmapPNG(*shot, target)) {
                std::cerr << "board_shot: cannot save " << argv[4] << std::endl;
                return 1;
            }
        }
        plat::flip();
    }
    plat::endProgram(0); // shuts the platform down, as the game does
}
