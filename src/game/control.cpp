#include "game/control.h"

#include "game/profile.h"
#include "game/profile_links.h"
#include "game/profile_manager.h"
#include "core/strings.h"
#include "match3/main_game.h"
#include "platform/platform.h"
#include "screens/main_menu.h"
#include "tree/tree_screen.h"

String controlState;
String gameType = u"QUEST";
std::function<String(const String& state)> Control::screenLoop;

namespace {

const String mainMenuState = u"MAIN-MENU";

String runScreen(const String& state)
{
    if (Control::screenLoop)
        return Control::screenLoop(state);
    if (state == u"MAIN-MENU")
        return mainMenu->mainLoop();
    if (state == u"MAIN-GAME")
        return mainGame->mainLoop();
    return treeScreen->mainLoop();
}

// The quest states need an active profile; without one the player goes back
// to the main menu, which makes sure a profile exists.
bool haveProfile()
{
    return profileManager && profileManager->profile;
}

TProfile& activeProfile()
{
    return *profileManager->profile;
}

void setLevelOnScreen(const std::shared_ptr<TLevel>& level)
{
    if (mainGame)
        mainGame->setLevel(level);
}

void setStartDataOnScreen()
{
    if (mainGame)
        mainGame->setStartData();
}

// The profile's position is final: save it and give its board to the level screen.
void saveAndHandOverBoard()
{
    profileManager->save();
    setLevelOnScreen(activeProfile().questLevel);
    setStartDataOnScreen();
}

// A quest position that names no playable level leaves the profile without a
// board (the level manager has said why); the level screen cannot run then.
String boardOr(const String& next)
{
    return activeProfile().questLevel ? next : mainMenuState;
}

} // namespace

void Control::start()
{
    controlState = mainMenuState;
}

void Control::mainLoop()
{
    for (;;) {
        const String state = upper(controlState);
        plat::printLine(u"WHERE : " + state);
        String next;
        if (state == u"MAIN-MENU" || state == u"MAIN-GAME" || state == u"TREE-SCREEN") {
            plat::sceneBegins();
            next = runScreen(state);
        }
        else if (state == u"MAIN-MENU-RESTART")
            next = MAIN_MENU_RESTART();
        else if (state == u"NEW-QUEST")
            next = NEW_Quest();
        else if (state == u"RESUME-QUEST")
            next = RESUME_Quest();
        else if (state == u"GET-NEXT-QUEST-LEVEL")
            next = QUEST_getNextLevel();
        else if (state == u"RESTART-LEVEL")
            next = RESTART_Level();
        else if (state == u"END")
            return;
        else {
            // No screen returns such a state; staying in it would loop for ever.
            showError(u"Unknown screen state '" + state + u"' - back to the main menu");
            next = mainMenuState;
        }
        controlState = next;
        plat::pollSystem();
    }
}

String Control::MAIN_MENU_RESTART()
{
    if (haveProfile()) {
        activeProfile().nrLeveluQuest -= 1;
        QUEST_PrepareNextLevel();
    }
    return mainMenuState;
}

String Control::RESTART_Level()
{
    if (!haveProfile())
        return mainMenuState;
    activeProfile().nrLeveluQuest -= 1;
    QUEST_PrepareNextLevel();
    return boardOr(u"MAIN-GAME");
}

String Control::RESUME_Quest()
{
    gameType = u"QUEST";
    if (!haveProfile())
        return mainMenuState;
    TProfile& profile = activeProfile();
    // A profile without a board (its board file was lost, or the quest has
    // progress but its level could not be loaded) gets its current level
    // afresh; when that fails too (reported by the level manager) the player
    // goes back to the menu with the profile as it was.
    if (!profile.questLevel)
        profile.QUEST_getLevelAndZestaw();
    if (!profile.questLevel)
        return mainMenuState;
    if (!mainGame || mainGame->level != profile.questLevel)
        setLevelOnScreen(profile.questLevel);
    return u"TREE-SCREEN";
}

String Control::NEW_Quest()
{
    gameType = u"QUEST";
    if (!haveProfile())
        return mainMenuState;
    TProfile& profile = activeProfile();
    profile.QUEST_startNew();
    // Cleared before the save, so the saved new quest carries no old hint flags.
    resetTutorialFlags();
    profileManager->save();
    profile.QUEST_getLevelAndZestaw();
    setLevelOnScreen(profile.questLevel);
    return boardOr(u"TREE-SCREEN");
}

void Control::QUEST_PrepareNextLevel()
{
    if (!haveProfile())
        return;
    activeProfile().QUEST_nextLevel();
    saveAndHandOverBoard();
}

String Control::QUEST_getNextLevel()
{
    if (!haveProfile())
        return mainMenuState;
    TProfile& profile = activeProfile();
    // The win summary moves the profile on with the reward, and the level
    // screen still holds the won board then: only a profile still on the board
    // just played moves on here.
    if (mainGame && mainGame->level && mainGame->level != profile.questLevel)
        saveAndHandOverBoard();
    else
        QUEST_PrepareNextLevel();
    return boardOr(u"TREE-SCREEN");
}
