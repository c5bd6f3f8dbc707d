// velmora_bench: runs scripted scenes of the game for a fixed number of frames
// and prints what each costs. The scenes: the main menu (snow and the sleigh),
// the tree screen with 30 decorations, a 12x12 board in a long cascade with
// particles, then the main menu again from its first frame ("back"). It boots
// like the game (loading screen included) with a throw-away HOME, so no
// player's files are touched. Once booted its clock moves 1/60 s per flip:
// each run of a scene does the same work in the same frames.
//
//   velmora_bench [--frames N] [--warmup N] [--window] [--headless]
//                 [--shots DIR] [--no-baseline] [--scene NAME]
//
// Real backend (the default): frames per second, frame times (median, p95,
// p99, max, measured from flip to flip), process CPU per frame (every thread:
// the GL driver's, the mixer's), main-thread CPU per frame and peak resident
// memory per scene, beside the peak of an empty window of the same renderer
// (a child process that opens the window and only clears and flips).
// --headless runs the same scenes without a window: our logic's cost alone.
// --window opens an 800x600 window instead of the full screen the game
// starts in; --shots saves each scene's last frame as DIR/<scene>.png.
// It prints, it never judges: no number makes it fail.
#include "core/frame_timer.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "game/program.h"
#include "fx/santa.h"
#include "gui/bmfont.h"
#include "core/user_dir.h"
#include "match3/board_harness.h"
#include "match3/level.h"
#include "match3/tile.h"
#include "match3/main_game.h"
#include "platform/platform.h"
#include "screens/main_menu.h"
#include "screens/tutorial.h"
#include "tree/catalog.h"
#include "tree/elements.h"
#include "tree/tree_screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    int frames = 600;
    int warmup = 120;
    bool window = false;
    bool headless = false;
    bool baseline = true;
    std::string shots;
    std::string only;
    std::string self;
};

double cpuMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when unreadable.
long statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    return 0;
}

// Starts a new peak-memory measurement (Linux resets VmHWM on "5").
void resetPeakRss()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

struct Result {
    std::string name;
    double fps = 0, median = 0, p95 = 0, p99 = 0, max = 0;
    double processCpu = 0, mainCpu = 0;
    long peakKb = 0;
};

// Runs `frame` warmup + frames times; measures the last `frames`.
Result measure(const std::string& name, const Options& opt, const std::function<void()>& frame)
{
    for (int i = 0; i < opt.warmup; ++i)
        frame();
    resetPeakRss();
    std::vector<double> times;
    times.reserve(static_cast<size_t>(opt.frames));
    const double proc0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double main0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    const auto start = Clock::now();
    auto last = start;
    for (int i = 0; i < opt.frames; ++i) {
        frame();
        const auto now = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    const double wall = std::chrono::duration<double>(last - start).count();
    Result r;
    r.name = name;
    const double n = std::max(1, opt.frames);
    r.fps = wall > 0 ? opt.frames / wall : 0;
    r.median = percentile(times, 0.5);
    r.p95 = percentile(times, 0.95);
    r.p99 = percentile(times, 0.99);
    r.max = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    r.processCpu = (cpuMs(CLOCK_PROCESS_CPUTIME_ID) - proc0) / n;
    r.mainCpu = (cpuMs(CLOCK_THREAD_CPUTIME_ID) - main0) / n;
    r.peakKb = statusKb("VmHWM");
    if (!opt.shots.empty()) {
        const plat::Pixmap shot = plat::grabPixmap(0, 0, 800, 600);
        const std::string path = opt.shots + "/" + name + ".png";
        if (!shot || !plat::savePixmapPNG(*shot, fromUtf8(path)))
            std::fprintf(stderr, "velmora_bench: cannot save %s\n", path.c_str());
    }
    return r;
}

// A player whose tutorial is done, with stars to spend, at the first level.
void makePlayer()
{
    auto profile = std::make_shared<TProfile>();
    profile->name = u"Bench";
    const ProfileDataPtr entry = createProfileData(profile->name, profileIdOf(*profile));
    profile->url = entry->url;
    profileManager->profiles.push_back(entry);
    profileManager->profile = profile;
    profile->QUEST_startNew();
    profile->stars = 500;
    for (const HintPtr& hint : tutorialHints)
        hint->wykonany = 1;
}

// The i-th record of a catalogue, wrapping round; null for an empty one.
ElementData pick(const ElementDataList& list, int i)
{
    if (list.empty())
        return nullptr;
    auto it = list.begin();
    std::advance(it, i % static_cast<int>(list.size()));
    return *it;
}

// A spot on the tree for the record, found by trying random points.
bool spotOnTree(const ElementData& record, int& x, int& y)
{
    for (int tries = 0; tries < 2000; ++tries) {
        x = plat::rand(250, 650);
        y = plat::rand(60, 580);
        if (treeScreen->spotValidFor(record, x, y))
            return true;
    }
    return false;
}

// 30 decorations of every kind: baubles, lights, ornaments with the tree-top
// star, chains and floor decorations.
void decorateTree()
{
    TProfile& profile = *profileManager->profile;
    int placed = 0;
    auto put = [&](const ElementData& record, const std::function<ElementChoinki(int, int)>& make) {
        int x = 0, y = 0;
        if (record && spotOnTree(record, x, y)) {
            profile.addObject(make(x, y));
            ++placed;
        }
    };
    for (int i = 0; i < 12; ++i)
        put(pick(bombkiCatalog, i), [&](int x, int y) { return createBombka(pick(bombkiCatalog, i), x, y); });
    for (int i = 0; i < 6; ++i)
        put(pick(lampkiCatalog, i), [&](int x, int y) { return createLampka(pick(lampkiCatalog, i), x, y); });
    for (int i = 0; i < 6; ++i)
        put(pick(ozdobkiCatalog, i), [&](int x, int y) { return createOzdobka(pick(ozdobkiCatalog, i), x, y); });
    for (int i = 0; i < 3; ++i)
        put(pick(lancuchyCatalog, i), [&](int x, int y) {
            return createLancuch(pick(lancuchyCatalog, i), x, y, std::min(x + 80, 640), y + 20);
        });
    for (int i = 0; placed < 30 && i < 30; ++i)
        put(pick(dekoracjeCatalog, i), [&](int x, int y) { return createDekor(pick(dekoracjeCatalog, i), x, y); });
    if (placed < 30)
        std::fprintf(stderr, "velmora_bench: only %d decorations found a place\n", placed);
}

// A 12x12 board that starts empty, so the whole board pours in from the top
// row's generators; a bomb now and then keeps the cascade going.
std::shared_ptr<TLevel> cascadeBoard()
{
    boardtest::FixtureBoard fixture;
    const int n = 12;
    std::string ring(static_cast<size_t>(n + 2) * 2 - 1, ' ');
    for (size_t i = 0; i < ring.size(); i += 2)
        ring[i] = '#';
    std::string inner = "#";
    for (int c = 0; c < n; ++c)
        inner += (c % 3 == 1) ? " p." : " .";
    inner += " #";
    fixture.rows.push_back(fromUtf8(ring));
    for (int r = 0; r < n; ++r)
        fixture.rows.push_back(fromUtf8(inner));
    fixture.rows.push_back(fromUtf8(ring));
    for (int c = 1; c <= n; ++c)
        fixture.generators.emplace_back(1, c);
    fixture.time = 999;
    const fs::path path = fs::temp_directory_path() / ("velmora_bench_" + std::to_string(getpid()) + ".lvl");
    plat::saveText(boardtest::levelFileText(fixture), fromUtf8(path.string()));
    auto level = loadLevel(fromUtf8(path.string()));
    fs::remove(path);
    return level;
}

// Peak resident memory of an empty window of our renderer, from a child run.
long emptyWindowKb(const Options& opt)
{
    const std::string cmd = opt.self + " --empty-window" + (opt.window ? " --window" : "");
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return 0;
    char buf[128] = {};
    long kb = 0;
    while (std::fgets(buf, sizeof buf, pipe))
        if (std::strncmp(buf, "peak-kb ", 8) == 0)
            kb = std::atol(buf + 8);
    pclose(pipe);
    return kb;
}

int runEmptyWindow(const Options& opt)
{
    plat::init(plat::Backend::Real);
    if (!plat::openGraphics(800, 600, opt.window ? 0 : 32, 60))
        return 1;
    for (int i = 0; i < 120; ++i) {
        plat::cls();
        plat::flip();
    }
    std::printf("peak-kb %ld\n", statusKb("VmHWM"));
    plat::shutdown();
    return 0;
}

void usage()
{
    std::fprintf(stderr, "usage: velmora_bench [--frames N] [--warmup N] [--window] [--headless] [--shots DIR]\n"
                         "                     [--no-baseline] [--scene menu|tree|board] (run from game/)\n");
}

bool parse(int argc, char** argv, Options& opt, bool& empty)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--frames" && more)
            opt.frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--warmup" && more)
            opt.warmup = std::max(0, std::atoi(argv[++i]));
        else if (a == "--shots" && more)
            opt.shots = argv[++i];
        else if (a == "--scene" && more)
            opt.only = argv[++i];
        else if (a == "--window")
            opt.window = true;
        else if (a == "--headless")
            opt.headless = true;
        else if (a == "--no-baseline")
            opt.baseline = false;
        else if (a == "--empty-window")
            empty = true;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options opt;
    bool empty = false;
    if (!parse(argc, argv, opt, empty)) {
        usage();
        return 2;
    }
    opt.self = fs::absolute(fs::path(argv[0])).string();
    if (empty)
        return runEmptyWindow(opt);
    const long baselineKb = (!opt.headless && opt.baseline) ? emptyWindowKb(opt) : 0;
    if (!opt.shots.empty())
        fs::create_directories(opt.shots);

    // A throw-away HOME: the boot writes settings and a profile list there.
    char home[] = "/tmp/velmora-bench-XXXXXX";
    if (!mkdtemp(home)) {
        std::perror("velmora_bench: mkdtemp");
        return 1;
    }
    setenv("HOME", home, 1);
    fs::create_directories(fs::path(home) / ".Velmora" / "Data");
    std::ofstream(fs::path(home) / ".Velmora" / "Data" / "settings.dat")
        << "settings {\n\tfullScreen = " << (opt.window ? 0 : 1) << "\n\tmusicVolume = 10\n\tsoundVolume = 10\n}\n";

    plat::init(opt.headless ? plat::Backend::Headless : plat::Backend::Real);
    // Loading as the game does, decoding ahead on other cores.
    plat::preloadFolder(u"gfx", true);
    plat::preloadFolder(u"sfx", false);
    plat::setWindowTitle(applicationTitle);
    initBmFontModule();
    volumeModuleInit();
    createGlobals();
    const auto bootStart = Clock::now();
    bootGame();
    const double bootMs = std::chrono::duration<double, std::milli>(Clock::now() - bootStart).count();
    // Run to run, every scene does the same work in the same frames.
    plat::clockFollowsFlips();
    plat::seedRnd(14);
    makePlayer();

    std::vector<Result> results;
    auto wanted = [&](const char* name) { return opt.only.empty() || opt.only == name; };

    const auto menuFrame = [] {
        mainMenu->resetCreditsTime(); // an idle menu would start the credits
        mainMenu->_runFrame();
    };

    // Each scene starts from its own seed, so its random placements are the
    // same whatever ran before it (screenshots of two builds compare).
    if (wanted("menu")) {
        plat::seedRnd(14);
        plat::sceneBegins(); // as the game does at a change of screen
        treeScreen->setNightTree();
        mainMenu->prepare();
        if (treeScreen->santa)
            treeScreen->santa->time = 0; // the sleigh sets off at once
        results.push_back(measure("menu", opt, menuFrame));
    }
    if (wanted("tree")) {
        plat::seedRnd(15);
        decorateTree();
        plat::sceneBegins();
        treeScreen->prepare();
        results.push_back(measure("tree", opt, [] { treeScreen->_runFrame(); }));
    }
    if (wanted("board")) {
        plat::seedRnd(16);
        auto level = cascadeBoard();
        mainGame->setLevel(level);
        plat::sceneBegins();
        mainGame->prepare();
        // One plate that never breaks: a board without plates is won, and the
        // win screen would wait for a click.
        TTile* keep = level->at(1, 2);
        const TileBackPtr plate = keep ? keep->tileBack : nullptr;
        int frame = 0;
        results.push_back(measure("board", opt, [&] {
            if (keep && plate) {
                keep->tileBack = plate;
                keep->matches = std::max(keep->matches, 1);
            }
            mainGame->_runFrame();
            if (++frame % 40 == 0 && mainGame->level)
                mainGame->level->useBomb(plat::rand(2, 11), plat::rand(1, 12), 1);
        }));
    }
    // Back at the main menu after the others: the pictures put away while it
    // was not shown come back on its first frames, so these count from the first.
    if (wanted("back")) {
        plat::seedRnd(14);
        plat::sceneBegins();
        treeScreen->setNightTree();
        mainMenu->prepare();
        Options fromFirst = opt;
        fromFirst.warmup = 0;
        results.push_back(measure("back", fromFirst, menuFrame));
    }

    std::printf("velmora_bench: %s, %d frames per scene after %d warm-up frames; boot %.0f ms\n",
                opt.headless ? "headless (logic only)" : (opt.window ? "800x600 window" : "full screen"),
                opt.frames, opt.warmup, bootMs);
    if (baselineKb > 0)
        std::printf("empty window peak RSS: %.1f MB\n", static_cast<double>(baselineKb) / 1024.0);
    std::printf("%-6s %7s %8s %8s %8s %8s %10s %10s %9s %9s\n", "scene", "fps", "median", "p95", "p99", "max",
                "cpu/frame", "main/frame", "peak RSS", "over empty");
    for (const Result& r : results) {
        std::printf("%-6s %7.1f %6.2fms %6.2fms %6.2fms %6.2fms %8.2fms %8.3fms %7.1fMB", r.name.c_str(), r.fps,
                    r.median, r.p95, r.p99, r.max, r.processCpu, r.mainCpu, static_cast<double>(r.peakKb) / 1024.0);
        if (baselineKb > 0)
            std::printf(" %+8.1fMB", static_cast<double>(r.peakKb - baselineKb) / 1024.0);
        std::printf("\n");
    }
    std::fflush(stdout);
    // The state the boot left in HOME goes with it; quitting the game's way
    // would save into it first.
    std::error_code ec;
    fs::remove_all(home, ec);
    plat::shutdown();
    std::_Exit(0);
}
