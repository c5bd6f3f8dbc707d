// Helpers of the board-drawing, move-search and quest tests: fixture
// catalogues with blank 42-pixel pictures, boards written as rows of text,
// and a frame stepper with the fake clock. Every global the board touches is
// set up by QuestWorld and put back when it ends.
#pragma once

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "game/options.h"
#include "core/config.h"
#include "fx/particles.h"
#include "fx/snow.h"
#include "fx/sople.h"
#include "match3/catalogs.h"
#include "match3/flying_tile.h"
#include "match3/level.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quest_test {

constexpr int FIXTURE_KINDS = 6;
// The quest's level sets (the content tests hold the quest to this number).
constexpr int QUEST_SETS = 3;
constexpr int LEVELS_PER_SET = 10;

// Fixture catalogues (tile kinds 1..6, backs 0..3 with plates 2 and 3 needing
// one and two matches, bonuses 101 and 107, one background, twelve frame
// pieces and seven icicles with pictures of their own) and the level screen's
// globals the board writes to.
class QuestWorld {
public:
    QuestWorld()
    {
        saved_ = {tilesCatalog, tileBacksCatalog, bonusyCatalog, backgroundsCatalog, ramkiTable, sople};
        hadGlobals_ = {mainGame, globalSnd, options};
        tilesCatalog.clear();
        for (int id = 1; id <= FIXTURE_KINDS; ++id) {
            auto kind = std::make_shared<TTileData>();
            kind->id = id;
            for (auto& img : kind->img) {
                img = plat::createImage(42, 42);
                plat::midHandleImage(img);
            }
            kind->punkty = 1;
            kind->partN = 13;
            tilesCatalog.push_back(kind);
        }
        tileBacksCatalog.clear();
        const int matches[] = {0, 0, 1, 2};
        for (int id = 0; id <= 3; ++id) {
            auto back = std::make_shared<TTileBack>();
            back->id = id;
            back->matches = matches[id];
            if (id > 0)
                for (auto& img : back->img)
                    img = plat::createImage(42, 42);
            tileBacksCatalog.push_back(back);
        }
        bonusyCatalog.clear();
        for (const auto& [id, moc] : {std::pair{101, 1}, std::pair{107, 5}}) {
            auto bonus = std::make_shared<TTileData>();
            bonus->id = id;
            bonus->moc = moc;
            bonus->maxFrames = 1;
            bonusyCatalog.push_back(bonus);
        }
        backgroundsCatalog.clear();
        auto back = std::make_shared<TBackGround>();
        back->id = 1;
        backgroundsCatalog.push_back(back);
        for (std::size_t n = 0; n < ramkiTable.size(); ++n) {
            ramkiTable[n] = nullptr;
            if (n < 12) {
                ramkiTable[n] = std::make_shared<TRamka>();
                ramkiTable[n]->id = static_cast<int>(n) + 1;
                ramkiTable[n]->img = plat::createImage(8, 8);
            }
        }
        for (auto& sopel : sople) {
            sopel = std::make_shared<TSopel>();
            sopel->img = plat::createImage(6, 12);
        }
        mainGame = std::make_shared<TMainGame>();
        mainGame->tileMatch = std::make_shared<TTileMatch>();
        globalSnd = std::make_shared<TGlobalSnd>();
        options = std::make_shared<TOptions>();
        flyingTiles.clear();
        frameDelta = 1.f;
        plat::headless::setClock(100000);
        plat::seedRnd(1);
        boardCenterX = 400.f;
        boardCenterY = 340.f;
        tileW = tileH = 64.f;
    }
    ~QuestWorld()
    {
        flyingTiles.clear();
        dropParticles();
        std::tie(tilesCatalog, tileBacksCatalog, bonusyCatalog, backgroundsCatalog, ramkiTable, sople) = saved_;
        std::tie(mainGame, globalSnd, options) = hadGlobals_;
        frameDelta = 1.f;
    }
    QuestWorld(const QuestWorld&) = delete;
    QuestWorld& operator=(const QuestWorld&) = delete;

    // Runs n board frames at frameDelta fd, the clock moving 1000/60 ms per unit of fd.
    void step(TLevel& level, int n = 1, float fd = 1.f)
    {
        frameDelta = fd;
        for (int i = 0; i < n; ++i) {
            clockRest_ += 1000.0 / 60.0 * fd;
            const int whole = static_cast<int>(clockRest_);
            clockRest_ -= whole;
            plat::headless::advanceClock(whole);
            level.update();
            if (clearParticles)
                dropParticles();
        }
    }

    // Particles are dropped after every step unless a test wants to read them.
    bool clearParticles = true;
    static void dropParticles()
    {
        for (const ParticleList& list : {particles, auxParticles})
            if (list)
                list->clear();
        if (mainGame)
            for (const ParticleList& list :
                 {mainGame->pointsParticles, mainGame->chainParticles, mainGame->textParticles})
                list->clear();
    }

private:
    std::tuple<std::vector<TileDataPtr>, std::vector<TileBackPtr>, std::vector<TileDataPtr>,
               std::vector<BackGroundPtr>, std::array<RamkaPtr, RAMKI_SLOTS>,
               std::array<std::shared_ptr<TSopel>, SOPLE_COUNT>>
        saved_;
    std::tuple<std::shared_ptr<TMainGame>, std::shared_ptr<TGlobalSnd>, std::shared_ptr<TOptions>> hadGlobals_;
    double clockRest_ = 0.0;
};

// A board from rows of text, one character a cell: '#' no cell (back 0), '.'
// an empty cell, '1'..'9' a tile kind, 'b' the bomb 101, 'v' the vanish 107.
// backs and chains (optional) give each cell's back id and chain layers as
// digits; generators are (row, col) pairs. The board is the level screen's.
struct BoardText {
    std::vector<std::string> tiles;
    std::vector<std::string> backs = {};
    std::vector<std::string> chains = {};
    std::vector<std::pair<int, int>> generators = {};
    std::string kinds = "1 2 3 4 5";
};

inline int tileIdOf(char ch)
{
    if (ch >= '1' && ch <= '9')
        return ch - '0';
    if (ch == 'b')
        return 101;
    if (ch == 'v')
        return 107;
    return 0;
}

inline std::string levelText(const BoardText& b)
{
    const int rows = static_cast<int>(b.tiles.size());
    const int cols = rows > 0 ? static_cast<int>(b.tiles[0].size()) : 0;
    const auto grid = [&](const char* name, auto value) {
        std::string out = "\t" + std::string(name) + " {\n";
        for (int r = 0; r < rows; ++r) {
            out += "\t\trow" + std::to_string(r + 1) + " = ";
            for (int c = 0; c < cols; ++c)
                out += (c ? ", " : "") + std::to_string(value(r, c));
            out += "\n";
        }
        return out + "\t}\n\n";
    };
    std::string text = "level {\n\ttyp = \"MATCH-3\"\n\tavailableTiles = \"" + b.kinds +
                       "\"\n\tbackground = 1\n\trows = " + std::to_string(rows) + "\n\tcols = " +
                       std::to_string(cols) + "\n\tactTime = 100\n\tmaxTime = 100\n\ttileCreators = " +
                       std::to_string(b.generators.size()) + "\n";
    for (std::size_t k = 0; k < b.generators.size(); ++k)
        text += "\ttileC" + std::to_string(k + 1) + " = " + std::to_string(b.generators[k].first) + ", " +
                std::to_string(b.generators[k].second) + "\n";
    text += grid("field", [&](int r, int c) {
        if (b.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#')
            return 0;
        return b.backs.empty() ? 1 : b.backs[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] - '0';
    });
    text += grid("tiles", [&](int r, int c) { return tileIdOf(b.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]); });
    text += grid("chaines", [&](int r, int c) {
        return b.chains.empty() ? 0 : b.chains[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] - '0';
    });
    return text + "}\n\n";
}

inline LevelPtr makeBoard(const BoardText& b)
{
    auto level = std::make_shared<TLevel>();
    TKDFFile file;
    testing::internal::CaptureStdout(); // the background lookup's diagnostic lines
    file.loadFromText(fromUtf8(levelText(b)));
    level->typ = u"MATCH-3";
    readLevelBoard(file, *level);
    testing::internal::GetCapturedStdout();
    if (mainGame)
        mainGame->level = level;
    return level;
}

// The tile ids of the board, one text row per board row ('#' no cell, '.' empty).
inline std::vector<std::string> tileGrid(const TLevel& level)
{
    std::vector<std::string> out;
    for (int r = 0; r < level.rows; ++r) {
        std::string row;
        for (int c = 0; c < level.cols; ++c) {
            const TTile* cell = level.at(r, c);
            if (!cell || !cell->available)
                row += '#';
            else if (!cell->td)
                row += '.';
            else if (cell->td->id < 10)
                row += static_cast<char>('0' + cell->td->id);
            else
                row += cell->td->id == 101 ? 'b' : 'v';
        }
        out.push_back(row);
    }
    return out;
}

// The game's own catalogues, loaded from the working folder (the test binary
// runs in game/) for the quest tests; the previous catalogues come back after.
class RealCatalogues {
public:
    RealCatalogues()
    {
        saved_ = {tilesCatalog, tileBacksCatalog, bonusyCatalog, backgroundsCatalog, ramkiTable};
        tileBacksCatalog.clear();
        testing::internal::CaptureStdout();
        loadTilesCatalog();
        loadTileBacksCatalog();
        loadBackgroundsCatalog();
        loadRamkiCatalog();
        loadBonusyCatalog();
        testing::internal::GetCapturedStdout();
    }
    ~RealCatalogues()
    {
        std::tie(tilesCatalog, tileBacksCatalog, bonusyCatalog, backgroundsCatalog, ramkiTable) = saved_;
    }
    RealCatalogues(const RealCatalogues&) = delete;
    RealCatalogues& operator=(const RealCatalogues&) = delete;

private:
    std::tuple<std::vector<TileDataPtr>, std::vector<TileBackPtr>, std::vector<TileDataPtr>,
               std::vector<BackGroundPtr>, std::array<RamkaPtr, RAMKI_SLOTS>>
        saved_;
};

} // namespace quest_test
