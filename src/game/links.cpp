#include "game/links.h"

#include "core/game_links.h"
#include "fx/particles.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "game/program.h"
#include "match3/board_links.h"
#include "match3/main_game.h"
#include "screens/in_game_menu.h"
#include "screens/lose_screen.h"
#include "screens/tutorial.h"
#include "screens/win_screen.h"
#include "tree/tree_tutorial.h"

namespace {

std::shared_ptr<TProfile> activeProfile()
{
    return profileManager ? profileManager->profile : nullptr;
}

void killActiveHint()
{
    if (activeHint)
        activeHint->kill();
}

// The board's contacts with the tutorial hints and the screens it opens.
void installBoardLinks()
{
    boardLinks.tutorialUpdate = [](TMainGame& s) { updateTutorial(&s); };
    boardLinks.tutorialDraw = [](TMainGame& s) { drawTutorial(&s); };
    // When the level is won or lost its hint fades out; leaving the screen then
    // drops it, so it never follows the player to the next one.
    boardLinks.tutorialKillHint = killActiveHint;
    boardLinks.tutorialLeaveScreen = leaveTutorialScreen;
    // Once the level is over its hint only fades out: the screens shown over the board
    // draw it but never run the level's tutorial update, so it would hang there frozen.
    boardLinks.tutorialFadeOut = [] {
        if (activeHint && activeHint->goKill) {
            const HintPtr hint = activeHint; // update clears activeHint at the end
            hint->update();
        }
    };
    boardLinks.hintHoldsBoard = hintHoldsBoard;
    boardLinks.runWinScreen = [] {
        if (winScreen)
            winScreen->mainLoop();
    };
    boardLinks.runLoseScreen = [](String& state) {
        if (loseScreen)
            state = loseScreen->mainLoop();
    };
    boardLinks.runInGameMenu = [] { return inGameMenu ? inGameMenu->mainLoop() : String(); };
    particleLinks.levelTextParticles = [] { return mainGame ? mainGame->textParticles : nullptr; };
    particleLinks.levelChainParticles = [] { return mainGame ? mainGame->chainParticles : nullptr; };
}

// The tree screen's contacts with the tutorial hints. The buttons wait for
// hint 1 (a script without it locks nothing), and while a hint shows only
// hint 5 lets them work.
void installTreeLinks()
{
    treeLinks.tutorialUpdate = [](TTreeScreen& s) { updateTutorial(&s); };
    treeLinks.tutorialDraw = [](TTreeScreen& s) { drawTutorial(&s); };
    treeLinks.tutorialAllowsButtons = [] {
        const HintPtr first = TTutorialHint::getHintById(1);
        if (first && !first->wykonany)
            return false;
        return !activeHint || activeHint->id == 5;
    };
    treeLinks.tutorialKillHint = leaveTutorialScreen;
}

} // namespace

void installGameLinks()
{
    gameLinks.updateCommon = programUpdateCommon;
    gameLinks.soundVolume = [] { return options ? options->soundVolFloat() : 0.f; };
    gameLinks.musicVolume = [] { return options ? options->musicVolFloat() : 0.f; };
    gameLinks.debugMode = [] { return options ? options->debugMode : 0; };
    gameLinks.runSettings = [](TEkran* behind) {
        if (options)
            options->mainLoop(behind);
    };
    gameLinks.activeProfile = []() -> std::shared_ptr<TProfileProgress> { return activeProfile(); };
    gameLinks.profileName = [] { return activeProfile() ? activeProfile()->name : String(); };
    // A quest whose board could not be loaded is resumed too (which reports the
    // level that cannot be played): a new quest would wipe the player's progress.
    gameLinks.canResumeQuest = [] {
        const auto profile = activeProfile();
        return profile && (profile->canResumeQuest() != 0 || profile->hasQuestProgress()) ? 1 : 0;
    };
    gameLinks.levelWon = [](int earnedStars, int levelScore) {
        if (const auto profile = activeProfile())
            profile->QUEST_levelWon(earnedStars, levelScore);
    };
    gameLinks.saveProfiles = [] {
        if (profileManager)
            profileManager->save();
    };
    gameLinks.createNewProfile = [] {
        if (profileManager)
            profileManager->createNewProfile();
    };
    gameLinks.runProfileManager = [] {
        if (profileManager)
            profileManager->mainLoop();
    };
    gameLinks.profileFont = [] { return profileManager ? profileManager->ProfileFont : nullptr; };
    installBoardLinks();
    installTreeLinks();
}
