#include "game/links.h"

#include "core/game_links.h"
#include "game/options.h"
#include "game/profile_manager.h"
#include "game/program.h"

namespace {

std::shared_ptr<TProfile> activeProfile()
{
    return profileManager ? profileManager->profile : nullptr;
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
    gameLinks.canResumeQuest = [] { return activeProfile() ? activeProfile()->canResumeQuest() : 0; };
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
}
