// Every call from the floors below up into the game layer: the per-frame
// common update, the settings, the active profile and the profile and
// settings dialogs. The game layer fills the links in at start-up
// (installGameLinks); an empty link does nothing or answers "none", so the
// floors below run on their own in tools and tests.
#pragma once

#include "platform/ustring.h"

#include <functional>
#include <memory>
#include <utility>

class TBMFont;
class TEkran;
class TProfileProgress;

// Set only by openGraphicsWindow, which the game never calls: both stay 0.
extern int screenWidth;
extern int screenHeight;

struct GameLinks {
    std::function<void()> updateCommon;
    // The settings: volumes as fractions 0..1, the debug flag and the dialog.
    std::function<float()> soundVolume;
    std::function<float()> musicVolume;
    std::function<int()> debugMode;
    std::function<void(TEkran* behind)> runSettings;
    // The active profile (null when none) and the profile manager.
    std::function<std::shared_ptr<TProfileProgress>()> activeProfile;
    std::function<String()> profileName;
    std::function<int()> canResumeQuest;
    // Credits a won level's stars and score and moves the quest on, in one step.
    std::function<void(int earnedStars, int levelScore)> levelWon;
    std::function<void()> saveProfiles;
    std::function<void()> createNewProfile;
    std::function<void()> runProfileManager;
    std::function<std::shared_ptr<TBMFont>()> profileFont;
};

extern GameLinks gameLinks;

// Calls a link of any floor's table; an empty one does nothing and answers R().
template <class R, class... Args, class... Given>
R callLink(const std::function<R(Args...)>& link, Given&&... args)
{
    if (link)
        return link(std::forward<Given>(args)...);
    return R();
}

// Frame timer, mouse, sound manager and the quit check (left Alt + F4, or a
// window-close request); a quit ends the process from inside the caller's loop.
void updateCommon();

namespace gameLink {

float soundVolume();
float musicVolume();
int debugMode();
void runSettings(TEkran* behind);
std::shared_ptr<TProfileProgress> activeProfile();
String profileName();
int canResumeQuest();
void levelWon(int earnedStars, int levelScore);
void saveProfiles();
void createNewProfile();
void runProfileManager();
// Null when there is no profile manager or it has no font yet.
std::shared_ptr<TBMFont> profileFont();

} // namespace gameLink
