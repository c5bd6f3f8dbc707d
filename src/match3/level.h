// The board of one level: a grid of cells (rows x cols of a fixed 52 x 52
// array, [row][col], row 0 at the top) with the level's data, its layout on
// the screen and the per-frame entry point. Every scan goes row-major from
// (0, 0) unless noted; gravity and the cell pass go from the bottom row up.
// Cells outside the used grid read as missing: unavailable and empty.
#pragma once

#include "match3/catalogs.h"
#include "match3/tile.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TKDFFile;

// A level entry of a set; the base of the board.
class TLevelData {
public:
    String id;
    String url;
    String typ;
    virtual ~TLevelData() = default;
};

// A run list: the starting cell, then the cells its walk found (a crossing cell
// stands in it twice).
using TileRun = std::vector<TTile*>;

constexpr int MAX_GRID = 52;

// Boards are always owned by a shared_ptr: flights keep the board they run on alive.
class TLevel : public TLevelData, public std::enable_shared_from_this<TLevel> {
public:
    int id = 0; // level number from the file, beside the base's text id
    String typ; // upper-cased level type, beside the base's
    String musicID;
    int hold = 0; // while non-zero, update does nothing
    BackGroundPtr backGround;
    int backGroundId = 0;
    int matchType = 0;
    std::vector<std::array<TilePtr, MAX_GRID>> gameField;
    int rows = 0, cols = 0;
    int size = 2;
    float levelW = 0.f, levelH = 0.f, levelX = 0.f, levelY = 0.f;
    std::vector<TileDataPtr> availableTiles; // may hold null entries
    std::vector<TileDataPtr> availableBonuses;
    std::vector<TilePtr> tileCreators; // generator cells, in file order
    TilePtr over;                      // cell under the mouse this frame
    TilePtr clicked;                   // the selection
    int czas = 0;                      // seconds left
    int maxCzas = 0;
    int starsCollected = 0;
    int scoreCollected = 0;
    float mX = 0.f, mY = 0.f;
    int win = 0;
    int drawing = 0; // a cell plays its intro or outro this frame
    int noMatch = 0;
    int shuffle = 0;
    int blinkTime = 0;
    TilePtr startTile;
    float bFrame = 0.f;
    int _blink = 0;
    int rozjasnTime = 0;
    int WWW = 0, screenW = 0, HHH = 0, screenH = 0;

    TLevel();
    ~TLevel() override;
    TLevel(const TLevel&) = delete;
    TLevel& operator=(const TLevel&) = delete;

    // The cell at (row, col) of the used grid; null outside it.
    TTile* at(int row, int col) const;
    const TilePtr& cellPtr(int row, int col) const;

    // One frame of board logic.
    void update();
    void countMaths(int mx, int my);
    void setTilesSize();
    void _countSizes();
    void _countLevelDIMS();
    void _countTilesPosition();
    void _countSingleTilePosition(TTile& cell) const;

    int isBonus(int tileId) const;
    TilePtr getTileWithBonus(int tileId) const;
    TilePtr findTileByTileData(const TTileData* tileData) const;

    // Matching (level_matching.cpp).
    TileRun checkMatch(TTile& cell);
    TileRun checkSimpleMatch(TTile& cell) const;
    TileRun _checkVerticalMatch(TTile& cell) const;
    TileRun _checkHorizontalMatch(TTile& cell) const;
    int _checkTileMatch(const TTile* cell, int tileId) const;
    int czyMoznaSieSpierdolicNizej(int row, int col) const;
    int czyMoznaSieWpierdolicBokiem1(int row, int col) const;
    void eraseTiles(const TileRun& list);

    // Gravity, refill and flights (level_gravity.cpp).
    void _updateTiles();
    int _updateTilePosition1(int row, int col);
    int _updateTilePosition2(int row, int col);
    int czyMoznaSieWpierdolicBokiem(int row, int col, int x) const;
    std::shared_ptr<TFlyingTile> moveTile(const TilePtr& from, const TilePtr& to, int check);
    TileDataPtr getRandomTile() const;
    void _updateTilesOver();
    void _updateFlyingTiles();

    // Bonuses (level_bonus.cpp).
    void useBomb(int row, int col, int power);
    void bombTile(int row, int col, int d);
    void useCrossVertical(int row, int col, int power);
    void useCrossHorizontal(int row, int col, int power);
    void crossTile(int row, int col, int d, int kind);
    void useVanish(int row, int col, int count);
    TileDataPtr getRandomBonus() const;
    void createRandomBonus();
    void createBonus(int bonusId);

    // The level file (level_file.cpp).
    bool save(const String& path);
    void _saveMatch3(TKDFFile& file) const;

    // Win test: won when no plate is left and no cell is still being destroyed.
    void _updateTilesWin();

    // Board drawing in its layers (level_draw.cpp). Each frame-piece method
    // draws its piece of the frame around available cell (row, col) and
    // returns 1 when the piece belongs there.
    void draw();
    void _drawBack();
    void _drawTilesBack();
    void _drawTileBorder_outside(int row, int col);
    void _drawTileBorder_inside(int row, int col);
    int ___drawBorder_left(int row, int col);
    int ___drawBorder_up(int row, int col);
    int ___drawBorder_right(int row, int col);
    int ___drawBorder_down(int row, int col);
    int ___drawBorder_LEFT_UP(int row, int col);
    int ___drawBorder_RIGHT_UP(int row, int col);
    int ___drawBorder_RIGHT_DOWN(int row, int col);
    int ___drawBorder_LEFT_DOWN(int row, int col);
    int ___drawBorder_LEFT_UP_INSIDE(int row, int col);
    int ___drawBorder_RIGHT_UP_INSIDE(int row, int col);
    int ___drawBorder_RIGHT_DOWN_INSIDE(int row, int col);
    int ___drawBorder_LEFT_DOWN_INSIDE(int row, int col);
    // The icicle under a bottom-edge cell; type 0 is none, 1..5 pick the piece.
    void __drawSople_down(int row, int col);
    int sopelType(int row, int col) const;
    void _drawTilesBlink();
    void _drawTiles();
    void _drawFlyingTiles();

    // Show effects (level_show.cpp): intro, outro, idle blink, plate glow.
    void hideMe();
    void _startDrawing();
    void _startDrawingBack();
    void _startBlink();
    void _updateBlink();
    void _resetRozjasnienie();
    void _updateRozjasnienie();
    void _lightUpAll();
    void _lightDownAll();

    // Move search and hint (level_search.cpp), reshuffle (level_shuffle.cpp).
    // A move: the cell (row, col) with its right neighbour (w 1) or the one below (w 0).
    struct TFoundMove {
        int row = 0, col = 0, w = 0;
        bool operator==(const TFoundMove&) const = default;
    };
    // Every move of a board at rest, in search order; nullopt while it is not at
    // rest (won, drawing, flights running, a cell not idle or still scaling).
    std::optional<std::vector<TFoundMove>> findMoves();
    // No intro or outro, no flight, and every cell idle at its full size: nothing
    // is falling, sliding, fading or firing.
    bool atRest() const;
    void _updateTilesMatches();
    int checkTileChain(int row, int col) const;
    void zamien(int r1, int c1, int r2, int c2);
    void swap(TTile& a, TTile& b);
    void setMatch(int r1, int c1, int r2, int c2, const String& kier);
    void _shuffleTiles();
    TilePtr wylosujTiles(std::vector<TilePtr>& list);
    void _updateShuffle();
    void _matchAll();

    // Editing the grid in the level editor (level_edit.cpp). The grid grows
    // at an edge where a cell is painted (at most 20 rows or columns) and
    // shrinks where the two outermost rows or columns hold no cells (not
    // below 6), so a ring of unavailable cells always surrounds the painting.
    void _EDITOR_CheckAddedTile(TTile& cell);
    // False for a ring cell at an edge where the grid is at its 20 limit:
    // painting it would put a cell on the ring.
    bool _EDITOR_CanGrowAt(const TTile& cell) const;
    void _EDITOR_CheckRemovedTile(TTile& cell);
    int _EDITOR_CheckRemovedDown();
    int _EDITOR_CheckRemovedUp();
    int _EDITOR_CheckRemovedLeft();
    int _EDITOR_CheckRemovedRight();
    void _EDITOR_add_Tiles_Left();
    void _EDITOR_add_Tiles_Right();
    void _EDITOR_add_Tiles_Up();
    void _EDITOR_add_Tiles_Down();
    int _EDITOR_remove_Tiles_Left();
    int _EDITOR_remove_Tiles_Right();
    int _EDITOR_remove_Tiles_Up();
    int _EDITOR_remove_Tiles_down();
    void _EDITOR_PutParent();
    // The distinct cells standing in a run, row-major; nullopt while a cell
    // still grows or shrinks.
    std::optional<std::vector<TTile*>> _updateTilesMatches_EDITOR();
    void _updateTilesOverEditor();
    void draw_editor();
    void _drawTilesEditorInfo();

private:
    // The used grid becomes newRows x newCols; old cell (r, c) moves to
    // (r + rowShift, c + colShift) and cells that fall outside are dropped.
    void _EDITOR_resize(int newRows, int newCols, int rowShift, int colShift);
    bool _EDITOR_find(const TTile& cell, int& row, int& col) const;
};

using LevelPtr = std::shared_ptr<TLevel>;

// Board layout globals (set by the level manager and the layout).
extern float boardCenterX;
extern float boardCenterY;
extern float tileW;
extern float tileH;
extern float cellW;
extern float cellH;
extern float cellScale;

// A new board read from a level file; never null. A missing or malformed file
// gives an empty board (0 rows and columns).
LevelPtr loadLevel(const String& path);
// A blank board for the editor: at least 8 x 8 plain cells inside the ring.
LevelPtr createEmptyLevel(int rows, int cols, int mx, int my);
void readLevelBoard(const TKDFFile& file, TLevel& level);
