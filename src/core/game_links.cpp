/*
 * Forwards each call through callLink to the matching function in the shared gameLinks table. The
 * table is looked up at call time, so a link filled in later takes effect on the next call; until
 * then the answer is 0, an empty string or null.
 */
#include "core/game_links.h"

int screenWidth = 0;
int screenHeight = 0;
GameLinks gameLinks;

void updateCommon()
{
    callLink(gameLinks.updateCommon);
}

namespace gameLink {

float soundVolume()
{
    // An empty link answers 0, at which playMySound starts no effect.
    return callLink(gameLinks.soundVolume);
}

float musicVolume()
{
    return callLink(gameLinks.musicVolume);
}

int debugMode()
{
    return callLink(gameLinks.debugMode);
}

void runSettings(TEkran* behind)
{
    callLink(gameLinks.runSettings, behind);
}

std::shared_ptr<TProfileProgress> activeProfile()
{
    return callLink(gameLinks.activeProfile);
}

String profileName()
{
    return callLink(gameLinks.profileName);
}

int canResumeQuest()
{
    return callLink(gameLinks.canResumeQuest);
}

void levelWon(int earnedStars, int levelScore)
{
    callLink(gameLinks.levelWon, earnedStars, levelScore);
}

void saveProfiles()
{
    callLink(gameLinks.saveProfiles);
}

void createNewProfile()
{
    callLink(gameLinks.createNewProfile);
}

void runProfileManager()
{
    callLink(gameLinks.runProfileManager);
}

std::shared_ptr<TBMFont> profileFont()
{
    return callLink(gameLinks.profileFont);
}

} // namespace gameLink
