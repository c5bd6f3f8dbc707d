// Runs the board engine headless for the scenario tests and the board-replay
// tool: loads catalogues and a level, applies swaps and clicks by cell, steps
// frames at frameDelta 1 with the clock moving 1000/60 ms a frame, and runs
// until the board rests. Every frame it records the sound ids asked for and
// the flights started, and checks the flight and tile invariants.
#pragma once

#include "match3/flying_tile.h"
#include "match3/level.h"
#include "match3/match3_game.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

class TMainGame;
class TGlobalSnd;
class TOptions;
class TMouse;

namespace boardtest {

// Runs the six catalogue loaders with `folder` (holding data/) as the working
// folder, as the loading screen does; the catalogues are emptied first.
void loadCatalogues(const String& folder);

// A compact board for fixtures: one text per row, cells separated by blanks.
// "#" is no cell; otherwise optional prefixes p (plate), g (golden plate) and
// c (one chain layer, cc two), then "." for no tile or a kind id: "1", "p3",
// "cc2", "g.", "101".
struct FixtureBoard {
    std::vector<String> rows;
    String tiles = u"1 2 3 4 5 6";
    String bonuses;
    std::vector<std::pair<int, int>> generators; // (row, col)
    int background = 1;
    int time = 120;
};

// One cell of a fixture picture; tile -1 stands for "?" (any tile kind), -2 for
// "*" (any tile or none).
struct FixtureCell {
    int back = 0;
    int tile = 0;
    int chain = 0;
};
FixtureCell parseCell(const String& token);
std::vector<std::vector<FixtureCell>> parsePicture(const std::vector<String>& rows);

// The level file text of a fixture, in the configuration format.
String levelFileText(const FixtureBoard& fixture);

// The three grids of a board: tile kind ids (0 empty), back ids, chain layers.
using Grid = std::vector<std::vector<int>>;
Grid tileGrid(const TLevel& level);
Grid backGrid(const TLevel& level);
Grid chainGrid(const TLevel& level);
String gridText(const Grid& grid);

class BoardRun {
public:
    // Seeds the random generator, sets the clock and makes the globals the
    // board reads (the level screen, the sound manager, settings, mouse).
    explicit BoardRun(int seed);
    ~BoardRun();
    BoardRun(const BoardRun&) = delete;
    BoardRun& operator=(const BoardRun&) = delete;

    // Loads a level file; false when it has no cells.
    bool load(const String& path);
    // Writes the fixture to a temporary file and loads it.
    bool load(const FixtureBoard& fixture);

    // A swap of two orthogonal neighbours, as a drag makes it; false (nothing
    // done) when the cells are not neighbours or lie outside the board.
    bool swap(int r1, int c1, int r2, int c2);
    // A press on the cell's centre in the next frame, released after it.
    void click(int r, int c);
    void step(int frames = 1);
    // Steps until the board has rested for two frames in a row; false when it
    // did not rest within maxFrames.
    bool runUntilRest(int maxFrames = 6000);
    // No flights and every used cell idle.
    bool atRest() const;

    TTile& cell(int r, int c) const;

    LevelPtr level;
    std::shared_ptr<TMatch3Game> input;
    std::vector<String> sounds; // every effect id asked for, in order
    int flightsStarted = 0;     // single flights and swap halves
    int frames = 0;
    std::vector<String> violations; // invariant breaches, "frame n: ..."

    // Particles spawned so far (no list is updated, so none has left):
    // every particle list of the board, and those showing image slot n.
    int particleCount() const;
    int particleCount(int image) const;

private:
    struct CellSnapshot {
        const TTileData* td = nullptr;
        String state;
    };
    struct Snapshot {
        std::vector<CellSnapshot> cells; // row-major over the used grid
        std::vector<FlightPtr> flights;
    };

    Snapshot snapshot() const;
    void observe(const Snapshot& before);
    void violation(const String& text);

    std::shared_ptr<TMainGame> savedMainGame;
    std::shared_ptr<TGlobalSnd> savedGlobalSnd;
    std::shared_ptr<TOptions> savedOptions;
    std::shared_ptr<TMouse> savedMouse;
    float savedFrameDelta = 0.f;
    // Weak, so the harness never keeps a flight alive (cells test their flight by it).
    std::set<std::weak_ptr<TFlyingTile>, std::owner_less<>> seenFlights;
    bool clickPending = false;
    double clockStart = 0.0;
};

// The board-replay tool: loads the catalogues from the working folder, then
// `level`, seeds with `seed` and plays `moves` (one per line: "swap r1 c1 r2
// c2", "click r c", "wait N"; "#" starts a comment), then runs to rest. It
// prints, after the engine's own console lines, "sounds : " with the ids in
// order, the grids "tiles", "backs" and "chains" (a row per line), and
// "punktyZebrane : ", "gwiazdkiZebrane : ", "flights : ". Returns 0; 1 when an
// invariant broke, 2 for a bad move line or a level without cells, 3 when the
// board did not come to rest (each with a line on standard error).
int replayBoard(const String& level, int seed, const String& moves);

} // namespace boardtest
