#include "screens/menu_links.h"

#include "core/profile_manager.h"
#include "fx/snow.h"
#include "gui/bmfont.h"
#include "platform/platform.h"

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
    return hasProfile() ? profileManager->profile->canResumeQuest() : 0;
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
    static std::shared_ptr<TBMFont> font = TBMFont::Create(u"gfx/fonts/", u"whitesmall_22.fnt");
    return font;
}

// TODO(tree): treeScreen->setNightTree(), drawFromOther(), updateFromOther().
// Until then the scene is the tree screen's snow alone, by its rule: a flake every 25 ms.
namespace {
int snowTime = 0;
}

void setNightTree() {}

void drawTreeScene()
{
    drawSnowBack();
    drawSnowFront();
}

void updateTreeScene()
{
    updateSnow();
    const int now = plat::millisecs();
    if (now > snowTime) {
        snowTime = now + 25;
        createSnowFlake(plat::rand(0, 800), -30, plat::rand(25, 100), plat::rand(450, 550));
    }
}

// TODO(dialogs): options->mainLoop(behind).
void runSettings(TEkran* behind) {}

// TODO(tutorial): credits->mainLoop().
void runCredits() {}

// TODO(dialogs): TWindow::obliczSkale once windows exist.
void resizeWindow(const GuiObjectPtr& window, float height)
{
    if (window && window->dim)
        window->dim->h = height;
}

} // namespace menuLinks
