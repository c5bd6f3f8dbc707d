#include "screens/menu_links.h"

#include "core/options.h"
#include "core/profile_manager.h"
#include "tree/tree_screen.h"
#include "gui/bmfont.h"
#include "gui/window.h"
#include "platform/platform.h"
#include "screens/credits.h"

namespace menuLinks {

bool hasProfile()
{
    return profileManager && profileManager->profile;
}

String profileName()
{
    return hasProfile() ? profileManager->profile->name : String();
}

int canResumeQuest()
{
    if (!hasProfile())
        return 0;
    // A quest whose board could not be loaded is resumed too (which reports the
    // level that cannot be played): a new quest would wipe the player's progress.
    const TProfile& profile = *profileManager->profile;
    return profile.canResumeQuest() != 0 || profile.hasQuestProgress() ? 1 : 0;
}

void setProfileMode(int mode)
{
    if (hasProfile())
        profileManager->profile->mode = mode;
}

void createNewProfile()
{
    if (profileManager)
        profileManager->createNewProfile();
}

void runProfileManager()
{
    if (profileManager)
        profileManager->mainLoop();
}

void saveProfiles()
{
    if (profileManager)
        profileManager->save();
}

std::shared_ptr<TBMFont> profileFont()
{
    if (profileManager && profileManager->ProfileFont)
        return profileManager->ProfileFont;
    static const std::shared_ptr<TBMFont> font = TBMFont::Create(u"gfx/fonts/", u"whitesmall_22.fnt");
    return font;
}

void setNightTree()
{
    if (treeScreen)
        treeScreen->setNightTree();
}

void drawTreeScene()
{
    if (treeScreen)
        treeScreen->drawFromOther();
}

void updateTreeScene()
{
    if (treeScreen)
        treeScreen->updateFromOther();
}

void runSettings(TEkran* behind)
{
    if (options)
        options->mainLoop(behind);
}

void runCredits()
{
    if (credits)
        credits->mainLoop();
}

void resizeWindow(const GuiObjectPtr& window, float height)
{
    if (!window || !window->dim)
        return;
    window->dim->h = height;
    if (auto* framed = dynamic_cast<TWindow*>(window.get()))
        framed->obliczSkale();
}

} // namespace menuLinks
