/*
 * Passes the menus' requests on to the game link, the tree scene and the credits screen. Calls
 * that need a profile, the tree or the credits test for it first and do nothing when it is absent.
 */
#include "screens/menu_links.h"

#include "core/game_links.h"
#include "core/profile_progress.h"
#include "tree/tree_screen.h"
#include "gui/bmfont.h"
#include "gui/window.h"
#include "platform/platform.h"
#include "screens/credits.h"

namespace menuLinks {

bool hasProfile()
{
    return gameLink::activeProfile() != nullptr;
}

String profileName()
{
    return gameLink::profileName();
}

int canResumeQuest()
{
    return gameLink::canResumeQuest();
}

void setProfileMode(int mode)
{
    if (const auto profile = gameLink::activeProfile())
        profile->mode = mode;
}

void createNewProfile()
{
    gameLink::createNewProfile();
}

void runProfileManager()
{
    gameLink::runProfileManager();
}

void saveProfiles()
{
    gameLink::saveProfiles();
}

std::shared_ptr<TBMFont> profileFont()
{
    // The linked font wins whenever there is one. The static fallback is loaded on the first call
    // that finds none, then shared by later calls.
    if (auto font = gameLink::profileFont())
        return font;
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
    gameLink::runSettings(behind);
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
    // The height has to be set before obliczSkale runs, and a widget that is no TWindow gets the
    // height alone.
    window->dim->h = height;
    if (auto* framed = dynamic_cast<TWindow*>(window.get()))
        framed->obliczSkale();
}

} // namespace menuLinks
