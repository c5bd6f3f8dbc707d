// The spine of the program: creating the global singletons in their fixed
// order, the boot sequence, the run of the state machine, the per-frame common
// update every screen calls first, and the orderly shutdown.
#pragma once

#include "platform/ustring.h"

extern const String applicationTitle; // "The Velmora", shown as the window title
extern const String gameFolderName;   // "Velmora"
extern String baseDir;          // the per-user folder; "" until createUserFolders
extern String profilesDir;      // baseDir + "/Profiles/"
extern String profilesListPath; // profilesDir + "profiles.dat"
// Set only by openGraphicsWindow, which the game never calls: both stay 0.
extern int screenWidth;
extern int screenHeight;

// Runs programMain once; a second call returns at once.
void programEntry();
// Creates the globals, then boots, runs and quits (never returns after the first call).
void programMain();
void bootGame();
// Seeds the random generator, creates the per-user folders and sets the paths.
void initStartup();
// baseDir = home + "/." + gameFolderName with "Data" and "Profiles" inside;
// existing paths are left alone; a notice when baseDir still does not exist.
void createUserFolders();
// Removes what interrupted saves left (*.tmp-* files) in the game's own
// folders: Data, Profiles and each profile's folder. Run before anything is saved.
void removeInterruptedSaves();
// Returns when the state machine reaches "END".
void runGame();
// Saves the profiles and the settings, shows the pointer, ends with exit code 0.
[[noreturn]] void quitGame();
// Frame timer, mouse, sound manager and the quit check (left Alt + F4, or a
// window-close request); a quit ends the process from inside the caller's loop.
void updateCommon();
// Stores w and h in screenWidth and screenHeight and opens a w x h window at 60 Hz.
void openGraphicsWindow(int w, int h);

// Holder of getPaths; never instantiated.
struct Paths {
    Paths() = delete;
    static void getPaths();
};
