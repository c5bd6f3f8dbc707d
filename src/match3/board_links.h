// What the board needs from the screens above it: the tutorial hints' step,
// drawing and end, whether a hint shows, and the win, lose and pause screens.
// The game layer fills these in at start-up (installGameLinks); an empty link
// does nothing, so the board runs on its own in tools and tests.
#pragma once

#include "core/game_links.h"
#include "platform/ustring.h"

#include <functional>

class TMainGame;

struct BoardLinks {
    std::function<void(TMainGame&)> tutorialUpdate;
    std::function<void(TMainGame&)> tutorialDraw;
    std::function<void()> tutorialKillHint;
    std::function<void()> tutorialFadeOut;
    // The level screen closes: its hint is dropped, done only if it was seen.
    std::function<void()> tutorialLeaveScreen;
    // A hint is on screen: the board holds still, ignores the mouse and its clock waits.
    std::function<bool()> hintHoldsBoard;
    std::function<void()> runWinScreen;
    // Sets the board's state to the lose screen's answer; nothing without one.
    std::function<void(String& state)> runLoseScreen;
    // The pause menu's answer; "" without one.
    std::function<String()> runInGameMenu;
};

extern BoardLinks boardLinks;
