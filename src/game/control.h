// The screen state machine: the state is a screen name; a screen state runs
// that screen's modal loop and its result is the next state; the quest states
// move the active profile on. States compare after upper-casing. "END" ends the run.
#pragma once

#include "platform/ustring.h"

#include <functional>

extern String controlState; // "" until Control::start
extern String gameType;     // "QUEST"

// Holder of the machine's functions; never instantiated.
struct Control {
    Control() = delete;

    static void start();
    // Prints "WHERE : " + the state for every state; returns at "END".
    static void mainLoop();
    static String MAIN_MENU_RESTART();
    static String RESTART_Level();
    static String RESUME_Quest();
    static String NEW_Quest();
    static void QUEST_PrepareNextLevel();
    static String QUEST_getNextLevel();

    // Runs the modal loop of the screen of "MAIN-MENU", "MAIN-GAME" or
    // "TREE-SCREEN" and returns its result. Tests put scripted screens here;
    // empty means the real screens.
    static std::function<String(const String& state)> screenLoop;
};
