#include "screens/menu_links.h"

#include "core/options.h"
#include "core/profile_manager.h"
#include "fx/snow.h"
#include "gui/bmfont.h"
#include "gui/window.h"
#include "platform/platform.h"

namespace menuLinks {

// TODO(profiles): read the active TProfile (name, canResumeQuest, mode) once it exists.
bool hasProfile()
{
    return profileManager && profileManager->profile;
}

String profileName()
{
    return String();
}

int canResumeQuest()
{
    return 0;
}

void setProfileMode(int mode) {}

// TODO(profiles): profileManager->createNewProfile(), mainLoop(), save().
void createNewProfile() {}

void runProfileManager() {}

void saveProfiles()
{
    if (profileManager)
        profileManager->save();
}

// TODO(profiles): profileManager->ProfileFont.
std::shared_ptr<TBMFont> profileFont()
{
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

void runSettings(TEkran* behind)
{
    if (options)
        options->mainLoop(behind);
}

// TODO(tutorial): credits->mainLoop().
void runCredits() {}

void resizeWindow(const GuiObjectPtr& window, float height)
{
    if (!window || !window->dim)
        return;
    window->dim->h = height;
    if (auto* framed = dynamic_cast<TWindow*>(window.get()))
        framed->obliczSkale();
}

} // namespace menuLinks
