// The spine of the program: creating the global singletons in their fixed
// order, the boot sequence, the run of the state machine, the per-frame common
// update every screen calls first, and the orderly shutdown.
#pragma once

#include "core/game_links.h"
#include "platform/ustring.h"

extern const String applicationTitle; // "The Velmora", shown as the window title
extern const String gameFolderName;   // "Velmora"
extern const String lockFileName;     // in baseDir, held while the game runs
extern String baseDir;          // the per-user folder; "" until createUserFolders
extern String profilesDir;      // baseDir + "/Profiles/"
extern String profilesListPath; // profilesDir + "profiles.dat"
// Set by the entry point for `velmora --editor`: the level editor runs in place of the state machine.
extern bool editorMode;

// Runs programMain once; a second call returns at once.
void programEntry();
// Creates the globals, then boots, runs and quits (never returns after the first call).
void programMain();
// The links of the floors below, then the global singletons in their fixed order
// (programMain's first step; the tools call it too).
void createGlobals();
void bootGame();
// The loading screen's seven parts in order: every picture, sound and table.
void loadAllParts();
// Seeds the random generator, creates and locks the per-user folders and sets the paths.
void initStartup();
// baseDir = home + "/." + gameFolderName with "Data" and "Profiles" inside;
// existing paths are left alone; a notice when baseDir still does not exist.
void createUserFolders();
// Two runs on one per-user folder would overwrite each other's saves: a second
// run says the game is already running and ends (code 1) before it reads or
// writes anything there. The lock is the system's, so a run that crashed or
// was killed leaves none behind. A lock that cannot be made is reported and
// the run goes on.
void lockUserFolder();
// Removes what interrupted saves left (*.tmp-* files) in the game's own
// folders: Data, Profiles and each profile's folder. Run before anything is saved.
void removeInterruptedSaves();
// Returns when the state machine reaches "END".
void runGame();
// Saves the profiles and the settings, shows the pointer, ends with exit code 0.
[[noreturn]] void quitGame();
// The body of updateCommon (core/game_links.h), linked in at start-up.
void programUpdateCommon();
// Stores w and h in screenWidth and screenHeight and opens a w x h window at 60 Hz.
void openGraphicsWindow(int w, int h);

// Holder of getPaths; never instantiated.
struct Paths {
    Paths() = delete;
    static void getPaths();
};
