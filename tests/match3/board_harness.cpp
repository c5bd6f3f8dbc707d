/*
 * Runs the match-three board engine without a window and checks it frame by frame. Board pictures
 * become level text, which is written to a temporary file and read back through the engine's own
 * loader, so fixtures and real levels share one path. The catalogues have to be loaded before a
 * level, and a level before any swap, click or step. A swap or click only sets up input; time
 * moves in step, which takes a snapshot, updates the engine once and compares the result with the
 * snapshot. The engine's state lives in globals, which a run replaces while it exists and puts
 * back when destroyed.
 */
#include "match3/board_harness.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "game/links.h"
#include "game/options.h"
#include "fx/particles.h"
#include "gui/mouse.h"
#include "match3/main_game.h"
#include "match3/tile_match.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>
#include <unistd.h>

namespace boardtest {

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int CLOCK_START = 1000000;

// Splits on blanks and tabs and drops empty pieces, so "p1   cc2" gives "p1" and "cc2", and a
// blank text gives an empty list.
std::vector<String> words(const String& text)
{
    std::vector<String> out;
    String word;
    // The extra blank at the end flushes the last word, which would otherwise stay in the buffer.
    for (const char16_t ch : text + u" ") {
        if (ch == u' ' || ch == u'\t') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    return out;
}

} // namespace

// Reads the prefixes one letter at a time until another character appears; the remainder is the
// tile. "gcc4" gives back 3, chain 2, tile 4, and "p." gives back 2 with no tile.
FixtureCell parseCell(const String& token)
{
    // All three fields are 0 here; back 0 is what tells a missing cell from an empty one, whose
    // back is at least 1.
    if (token == u"#")
        return {};
    // A cell without a prefix has back 1, so "." still yields a cell.
    FixtureCell cell{1, 0, 0};
    std::size_t i = 0;
    for (; i < token.size(); ++i) {
        if (token[i] == u'p')
            cell.back = 2;
        else if (token[i] == u'g')
            cell.back = 3;
        else if (token[i] == u'c')
            ++cell.chain;
        else
            break;
    }
    const String rest = token.substr(i);
    cell.tile = rest == u"." ? 0 : rest == u"?" ? -1 : rest == u"*" ? -2 : toInt(rest);
    return cell;
}

// Rows keep their own lengths, so the result may be ragged; levelFileText pads it.
std::vector<std::vector<FixtureCell>> parsePicture(const std::vector<String>& rows)
{
    std::vector<std::vector<FixtureCell>> grid;
    for (const String& row : rows) {
        std::vector<FixtureCell> cells;
        for (const String& token : words(row))
            cells.push_back(parseCell(token));
        grid.push_back(cells);
    }
    return grid;
}

namespace {

// Joins with a comma and a blank, so {3, 4} becomes "3, 4"; an empty list gives an empty text.
String valueList(const std::vector<int>& values)
{
    String text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? u", " : u"") + toStr(values[i]);
    return text;
}

// States in which a tile may be gone or differ without a landing. The checks in observe excuse a
// cell in one of them.
bool destroying(const String& state)
{
    return state == u"DESTROY" || state == u"CROSS-FIRE" || state == u"VANISH" || state == u"BOMBING";
}

String at(int r, int c)
{
    return u"(" + toStr(r) + u", " + toStr(c) + u")";
}

// Accepts null, so a violation message can name a target that is not there.
String at(const TTile* cell)
{
    return cell ? at(static_cast<int>(cell->r), static_cast<int>(cell->c)) : u"(none)";
}

} // namespace

// The loaders run with the given folder as working folder, and the old one is put back afterwards.
// An empty folder leaves the working folder alone.
void loadCatalogues(const String& folder)
{
    const String here = plat::currentDir();
    if (!folder.empty())
        plat::changeDir(folder);
    tileBacksCatalog.clear();
    ramkiTable = {};
    loadSizes();
    loadTilesCatalog();
    loadTileBacksCatalog();
    loadBackgroundsCatalog();
    loadRamkiCatalog();
    loadBonusyCatalog();
    if (!folder.empty())
        plat::changeDir(here);
}

// The width is that of the widest row. With rows "1 2 3" and "4", cols is 3 and the second Field
// row is written as "1, 0, 0", so the padding reads as missing cells.
String levelFileText(const FixtureBoard& fixture)
{
    const auto grid = parsePicture(fixture.rows);
    std::size_t cols = 0;
    for (const auto& row : grid)
        cols = std::max(cols, row.size());
    String text = u"Level {\n";
    text += u"\tid = \"QUEST-1\"\n\ttyp = \"MATCH-3\"\n\tmusic = \"game1\"\n";
    text += u"\tavailableTiles = \"" + fixture.tiles + u"\"\n";
    text += u"\tavailableBonuses = \"" + fixture.bonuses + u"\"\n";
    text += u"\tbackground = " + toStr(fixture.background) + u"\n";
    text += u"\trows = " + toStr(static_cast<int>(grid.size())) + u"\n";
    text += u"\tcols = " + toStr(static_cast<int>(cols)) + u"\n";
    text += u"\tactTime = " + toStr(fixture.time) + u"\n\tmaxTime = " + toStr(fixture.time) + u"\n";
    text += u"\ttileCreators = " + toStr(static_cast<int>(fixture.generators.size())) + u"\n";
    // Keys count from 1 (tileC1, tileC2), while the row and column values are written as the
    // fixture gives them.
    for (std::size_t k = 0; k < fixture.generators.size(); ++k)
        text += u"\ttileC" + toStr(static_cast<int>(k + 1)) + u" = " +
                valueList({fixture.generators[k].first, fixture.generators[k].second}) + u"\n";
    // One writer serves the three sections; the member pointer picks which number of each cell
    // goes out. Row keys count from 1 here too.
    const auto section = [&](StringView name, int FixtureCell::*field) {
        String out = u"\t" + String(name) + u" {\n";
        for (std::size_t r = 0; r < grid.size(); ++r) {
            std::vector<int> values;
            for (std::size_t c = 0; c < cols; ++c)
                values.push_back(c < grid[r].size() ? grid[r][c].*field : 0);
            out += u"\t\trow" + toStr(static_cast<int>(r + 1)) + u" = " + valueList(values) + u"\n";
        }
        return out + u"\t}\n\n";
    };
    text += section(u"Field", &FixtureCell::back);
    text += section(u"Tiles", &FixtureCell::tile);
    text += section(u"chaines", &FixtureCell::chain);
    return text + u"}\n\n";
}

namespace {

// Cells that do not exist keep the initial 0, so in the tile grid a missing cell and an empty one
// look alike; the back grid helps to tell them apart.
template <class Value>
Grid gridOf(const TLevel& level, Value value)
{
    Grid grid(level.rows, std::vector<int>(level.cols, 0));
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c)
            if (const TTile* cell = level.at(r, c))
                grid[r][c] = value(*cell);
    return grid;
}

} // namespace

Grid tileGrid(const TLevel& level)
{
    return gridOf(level, [](const TTile& cell) { return cell.td ? cell.td->id : 0; });
}

Grid backGrid(const TLevel& level)
{
    return gridOf(level, [](const TTile& cell) { return cell.backId(); });
}

Grid chainGrid(const TLevel& level)
{
    return gridOf(level, [](const TTile& cell) { return cell._lancuch; });
}

// Every row, the last included, ends with a line break, so two rows give "1 0\n3 2\n".
String gridText(const Grid& grid)
{
    String text;
    for (const auto& row : grid) {
        for (std::size_t c = 0; c < row.size(); ++c)
            text += (c ? u" " : u"") + toStr(row[c]);
        text += u"\n";
    }
    return text;
}

// Seeding comes first, so whatever the later set-up draws from the generator also follows from the
// seed. No level exists yet; load must succeed before the other calls.
BoardRun::BoardRun(int seed)
{
    plat::seedRnd(seed);
    plat::headless::setClock(CLOCK_START);
    // Each run restores what it found here, so runs that overlap must be destroyed in reverse
    // order of creation.
    savedMainGame = mainGame;
    savedGlobalSnd = globalSnd;
    savedOptions = options;
    savedMouse = mouse;
    savedFrameDelta = frameDelta;

    mainGame = std::make_shared<TMainGame>();
    mainGame->tileMatch = std::make_shared<TTileMatch>();
    globalSnd = std::make_shared<TGlobalSnd>();
    // The callback holds this object's address, which is one reason a run cannot be copied.
    globalSnd->onPlay = [this](const String& id) { sounds.push_back(id); };
    installGameLinks();
    options = std::make_shared<TOptions>();
    // The simulated button and pointer are reset before the mouse object is made, so a press left
    // by an earlier run does not carry over.
    plat::headless::releaseButton(1);
    plat::headless::setMouse(0, 0);
    plat::flushMouse();
    mouse = std::make_shared<TMouse>();
    particlesOn = 1;
    particles->clear();
    flyingTiles.clear();
    frameDelta = 1.f;
    input = std::make_shared<TMatch3Game>();
}

// Flights and particles are emptied first, because those lists are shared globals and would
// otherwise hand this board's leftovers to the next user.
BoardRun::~BoardRun()
{
    flyingTiles.clear();
    particles->clear();
    mainGame = savedMainGame;
    globalSnd = savedGlobalSnd;
    options = savedOptions;
    mouse = savedMouse;
    frameDelta = savedFrameDelta;
    plat::headless::releaseButton(1);
    plat::flushMouse();
}

// Flights of the previous level are dropped before the new one is read. Frame count, sounds and
// violations are not reset, so they run on across several loads in one object.
bool BoardRun::load(const String& path)
{
    flyingTiles.clear();
    level = loadLevel(path);
    mainGame->level = level;
    // The running totals live in the main game during play; they start from the level's values
    // here, and step copies them back after each update.
    mainGame->gwiazdkiZebrane = level->starsCollected;
    mainGame->punktyZebrane = level->scoreCollected;
    input->setLevel(level);
    return level->rows > 0 && level->cols > 0;
}

bool BoardRun::load(const FixtureBoard& fixture)
{
    static int counter = 0;
    // The process id separates test programs running at once, and the counter separates calls
    // within one program, so two fixtures do not share a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmora_board_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".lvl");
    const String file = fromUtf8(path.string());
    plat::saveText(levelFileText(fixture), file);
    const bool ok = load(file);
    // The file goes away whether or not the level had cells; by now everything needed is in
    // memory.
    std::filesystem::remove(path);
    return ok;
}

// The cell must exist: there is no null check, unlike in click.
TTile& BoardRun::cell(int r, int c) const
{
    return *level->at(r, c);
}

// Only hands the pair to the input object; no frame passes, so the exchange shows after later
// calls to step.
bool BoardRun::swap(int r1, int c1, int r2, int c2)
{
    const TilePtr& a = level->cellPtr(r1, c1);
    const TilePtr& b = level->cellPtr(r2, c2);
    if (!a || !b || !input->checkTilesPositionRange(a, b))
        return false;
    input->setChange(a, b);
    return true;
}

// Puts the pointer on the cell and presses, then leaves the flag for step to release the button
// after one update. A missing cell is ignored without a report.
void BoardRun::click(int r, int c)
{
    const TTile* target = level->at(r, c);
    if (!target)
        return;
    plat::headless::setMouse(static_cast<int>(target->constX), static_cast<int>(target->constY));
    plat::headless::pressButton(1);
    clickPending = true;
}

// The order matters: clock and snapshot first, then the mouse, then the board input that reads it,
// and the checks last, once the frame's changes are complete.
void BoardRun::step(int count)
{
    for (int i = 0; i < count; ++i) {
        ++frames;
        // The time is worked out from the frame total, not added up, so rounding does not build
        // up: frames 1, 2 and 3 stand 16, 33 and 50 ms after the start.
        plat::headless::setClock(CLOCK_START + static_cast<int>(std::floor(frames * FRAME_MS)));
        frameDelta = 1.f;
        const Snapshot before = snapshot();
        mouse->update();
        // The event counters are cleared before the update, so after it they hold this frame's
        // events only.
        mainGame->EVENT_MATCH = 0;
        mainGame->EVENT_SPEC_TILE_MATCH = 0;
        mainGame->EVENT_CHAIN_MATCH = 0;
        input->update();
        level->starsCollected = mainGame->gwiazdkiZebrane;
        level->scoreCollected = mainGame->punktyZebrane;
        // The press has been seen by exactly one update; releasing it here keeps the next frame
        // from reading it as a held button.
        if (clickPending) {
            plat::headless::releaseButton(1);
            plat::headless::setMouse(0, 0);
            clickPending = false;
        }
        observe(before);
    }
}

// A busy frame sets the count back to zero: rest, busy, rest, rest returns true on the fourth
// frame. At least two frames are needed, so a limit below 2 gives false.
bool BoardRun::runUntilRest(int maxFrames)
{
    int rested = 0;
    for (int i = 0; i < maxFrames; ++i) {
        step();
        rested = atRest() ? rested + 1 : 0;
        if (rested >= 2)
            return true;
    }
    return false;
}

// A click not yet played counts as activity, even when every cell is idle.
bool BoardRun::atRest() const
{
    if (!flyingTiles.empty() || clickPending)
        return false;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c)
            if (const TTile* cell = level->at(r, c); cell && !cell->isIdle())
                return false;
    return true;
}

int BoardRun::particleCount() const
{
    return particleCount(-1);
}

// A negative image matches every particle, which is how the version without arguments counts them
// all; 0 is a real slot and filters.
int BoardRun::particleCount(int image) const
{
    int count = 0;
    for (const ParticleList& list :
         {particles, mainGame->pointsParticles, mainGame->chainParticles, mainGame->textParticles})
        for (const auto& particle : *list)
            if (image < 0 || particle->n == image)
                ++count;
    return count;
}

// Tiles are kept as bare pointers for comparing identity, while flights are kept as shared
// pointers, so one that ends during the update still exists when observe looks at it.
BoardRun::Snapshot BoardRun::snapshot() const
{
    Snapshot shot;
    for (int r = 0; r < level->rows; ++r)
        for (int c = 0; c < level->cols; ++c) {
            const TTile* cell = level->at(r, c);
            // A missing cell still gets an entry, with no tile and an empty state, so the position
            // in the list stays row times columns plus column.
            shot.cells.push_back({cell && cell->td ? cell->td.get() : nullptr, cell ? cell->state : String()});
        }
    shot.flights.assign(flyingTiles.begin(), flyingTiles.end());
    return shot;
}

void BoardRun::violation(const String& text)
{
    violations.push_back(u"frame " + toStr(frames) + u": " + text);
}

// Compares the board before and after one update in three passes: running flights against their
// cells, cells against their flights, and then every tile change against a permitted cause.
// Breaches are recorded and the run goes on, so one fault may produce several messages.
void BoardRun::observe(const Snapshot& before)
{
    const Snapshot now = snapshot();
    const int cols = level->cols;
    // Gives the position used in the snapshots: with 5 columns, cell (2, 3) is entry 13.
    const auto index = [cols](const TTile* cell) {
        return static_cast<int>(cell->r) * cols + static_cast<int>(cell->c);
    };

    // Flights started: single flights count one, swap pairs their two halves.
    for (const FlightPtr& flight : now.flights)
        if (seenFlights.insert(flight).second)
            flightsStarted += flight->fly1 ? 2 : 1;

    // Every flight agrees with its cells, and no two head for one cell.
    std::set<const TTile*> targets;
    // Collects the flights that really carry a tile, for the reverse check from the cells below.
    std::set<const TFlyingTile*> listed;
    for (const FlightPtr& flight : now.flights) {
        // For a swap the outer object is only a holder; its two halves carry the tiles and are
        // checked in its place.
        const bool pair = flight->fly1 || flight->fly2;
        if (pair && (!flight->fly1 || !flight->fly2)) {
            violation(u"a swap pair lacks a half");
            continue;
        }
        const std::vector<const TFlyingTile*> parts =
            pair ? std::vector<const TFlyingTile*>{flight->fly1.get(), flight->fly2.get()}
                 : std::vector<const TFlyingTile*>{flight.get()};
        for (const TFlyingTile* part : parts) {
            listed.insert(part);
            if (!part->tile || !part->dTile) {
                violation(u"a flight without source or target");
                continue;
            }
            if (part->tile == part->dTile)
                violation(u"a flight from and to " + at(part->tile.get()));
            // A flight in state END is excused from both source checks, since its source may
            // already have let go of it.
            if (part->state != u"END" && part->tile->_flyingTile.lock().get() != part)
                violation(u"source " + at(part->tile.get()) + u" does not point at its flight");
            if (part->state != u"END" && part->tile->td != part->tileData)
                violation(u"source " + at(part->tile.get()) + u" lost the tile it is sending");
            // Swap halves are excused because each heads for a cell that still holds the other
            // tile; a single flight needs an empty target.
            if (!pair && part->dTile->td)
                violation(u"target " + at(part->dTile.get()) + u" holds a tile before the landing");
            if (!targets.insert(part->dTile.get()).second)
                violation(u"two flights head for " + at(part->dTile.get()));
        }
    }
    // A won board drops its flights unlanded; only this frame's snapshot still holds them.
    for (int r = 0; r < level->rows && level->win == 0; ++r)
        for (int c = 0; c < level->cols; ++c) {
            const TTile* cell = level->at(r, c);
            const auto flight = cell ? cell->_flyingTile.lock() : nullptr;
            // The weak pointer locks to null once the flight is gone, so only a living flight that
            // is not listed, or that names another source, is reported.
            if (flight && (!listed.count(flight.get()) || flight->tile.get() != cell))
                violation(u"cell " + at(r, c) + u" points at a flight that is not running from it");
        }

    // Landings move tiles; anything else that makes a tile appear, vanish or
    // change must be a refill, a destruction or a change animation. During a
    // reshuffle the flights land before the cell pass, so a landed bonus may
    // already have fired and a source already been refilled.
    std::set<int> left, arrived, exchanged;
    // A flight present before and absent now has landed. With win other than 0 the three sets stay
    // empty.
    if (level->win == 0)
        for (const FlightPtr& flight : before.flights) {
            if (std::find(now.flights.begin(), now.flights.end(), flight) != now.flights.end())
                continue;
            if (flight->fly1 && flight->fly2) {
                for (const TFlyingTile* half : {flight->fly1.get(), flight->fly2.get()}) {
                    // A delivered tile may be caught by a match in the same update, so a target
                    // being destroyed need not hold it any more.
                    if (half->dTile->td != half->tileData && !destroying(half->dTile->state))
                        violation(u"swap into " + at(half->dTile.get()) + u" did not deliver its tile");
                    exchanged.insert(index(half->dTile.get()));
                }
                continue;
            }
            if (!flight->tile || !flight->dTile)
                continue;
            const int from = index(flight->tile.get());
            const int to = index(flight->dTile.get());
            // The target is judged by the earlier snapshot, because after the landing it rightly
            // holds the tile.
            if (before.cells[to].td)
                violation(u"landing on occupied " + at(flight->dTile.get()));
            if (flight->dTile->td != flight->tileData && !destroying(flight->dTile->state))
                violation(u"landing at " + at(flight->dTile.get()) + u" did not deliver its tile");
            left.insert(from);
            arrived.insert(to);
        }
    std::set<int> generators;
    for (const TilePtr& cell : level->tileCreators)
        generators.insert(index(cell.get()));
    // A fall from (1, 2) to (2, 2) on 5 columns puts 7 in left and 12 in arrived, which excuses
    // the tile missing from entry 7 and the new one in entry 12. Both snapshots must come from the
    // same level, as they are matched by position.
    for (std::size_t i = 0; i < now.cells.size(); ++i) {
        const CellSnapshot& b = before.cells[i];
        const CellSnapshot& n = now.cells[i];
        const int r = static_cast<int>(i) / cols;
        const int c = static_cast<int>(i) % cols;
        const int k = static_cast<int>(i);
        // Only generators refill; a refilled tile may be caught by a run in the same frame.
        const bool refill = generators.count(k) && (n.state == u"RISING" || destroying(n.state));
        // Both states are tested, since a destruction may have started in this update or finished
        // in it.
        if (b.td && !n.td && !left.count(k) && !exchanged.count(k) && !destroying(b.state) &&
            !destroying(n.state))
            violation(u"a tile vanished from " + at(r, c) + u" (" + b.state + u" to " + n.state + u")");
        if (!b.td && n.td && !arrived.count(k) && !exchanged.count(k) && !refill)
            violation(u"a tile appeared at " + at(r, c) + u" (" + b.state + u" to " + n.state + u")");
        // A fade may end, or a tile leave, and the generator refill the cell in one frame.
        const bool refilled = (destroying(b.state) || left.count(k)) && refill;
        // A swap or landing explains a different tile, and so does a change animation, which is
        // recognised by the state before the update.
        if (b.td && n.td && b.td != n.td && !arrived.count(k) && !exchanged.count(k) && b.state != u"CHANGE" &&
            b.state != u"CHANGE2" && !refilled)
            violation(u"the tile at " + at(r, c) + u" was replaced (" + b.state + u" to " + n.state + u")");
    }
}

namespace {

void printGrid(const String& name, const Grid& grid)
{
    plat::printLine(name);
    for (const auto& row : grid) {
        String line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += (c ? u" " : u"") + toStr(row[c]);
        plat::printLine(line);
    }
}

// Returns the exit code as well, so a caller can report and leave in one statement.
int refuse(const std::string& text)
{
    std::cerr << text << std::endl;
    return 2;
}

} // namespace

// The run object stays alive until the return, so the totals printed from the main game still
// belong to this board and not to the restored one.
int replayBoard(const String& level, int seed, const String& moves)
{
    loadCatalogues(u"");
    BoardRun run(seed);
    if (!run.load(level))
        return refuse("board-replay: the level has no cells: " + toUtf8(level));
    int lineNumber = 0;
    String rest = moves;
    while (!rest.empty()) {
        // Without a line break the substring takes all that remains and the rest becomes empty, so
        // a last line without one is still played.
        const std::size_t end = rest.find(u'\n');
        String line = rest.substr(0, end);
        rest = end == String::npos ? String() : rest.substr(end + 1);
        // Blank and comment lines count too, so the number in a message matches the line in the
        // moves text.
        ++lineNumber;
        if (const std::size_t hash = line.find(u'#'); hash != String::npos)
            line.resize(hash);
        // Carriage returns become blanks, so moves with Windows line endings split into the same
        // words.
        const std::vector<String> parts = words(replaceAll(line, u"\r", u" "));
        if (parts.empty())
            continue;
        std::vector<int> numbers;
        for (std::size_t i = 1; i < parts.size(); ++i)
            numbers.push_back(toInt(parts[i]));
        const String& verb = parts[0];
        const std::string where = "board-replay: move line " + std::to_string(lineNumber) + ": ";
        // A known verb with the wrong number of values falls through to the last branch and is
        // refused. A swap takes no frame by itself, so a wait line is what lets it play before the
        // next move.
        if (verb == u"swap" && numbers.size() == 4) {
            if (!run.swap(numbers[0], numbers[1], numbers[2], numbers[3]))
                return refuse(where + "not two neighbouring cells");
        } else if (verb == u"click" && numbers.size() == 2) {
            // Checked here because click would pass over a missing cell in silence.
            if (!run.level->at(numbers[0], numbers[1]))
                return refuse(where + "no such cell");
            run.click(numbers[0], numbers[1]);
            run.step();
        } else if (verb == u"wait" && numbers.size() == 1 && numbers[0] >= 0) {
            run.step(numbers[0]);
        } else {
            return refuse(where + "expected swap r1 c1 r2 c2, click r c or wait N");
        }
    }
    // The result is kept for later, so the sounds, grids and totals are printed even when the
    // board is still moving.
    const bool rested = run.runUntilRest();

    String sounds = u"sounds :";
    for (const String& id : run.sounds)
        sounds += u" " + id;
    plat::printLine(sounds);
    printGrid(u"tiles", tileGrid(*run.level));
    printGrid(u"backs", backGrid(*run.level));
    printGrid(u"chains", chainGrid(*run.level));
    plat::printLine(u"punktyZebrane : " + toStr(mainGame->punktyZebrane));
    plat::printLine(u"gwiazdkiZebrane : " + toStr(mainGame->gwiazdkiZebrane));
    plat::printLine(u"flights : " + toStr(run.flightsStarted));

    for (const String& text : run.violations)
        std::cerr << "board-replay: " << toUtf8(text) << std::endl;
    // Broken invariants take precedence: a board that also failed to rest returns 1, not 3.
    if (!run.violations.empty())
        return 1;
    if (!rested) {
        std::cerr << "board-replay: the board did not come to rest" << std::endl;
        return 3;
    }
    return 0;
}

} // namespace boardtest
