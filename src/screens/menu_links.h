// What the main menu and its dialogs need from the profile manager, the tree
// scene, the settings dialog and the credits, gathered in one place so that
// the menus reach those modules through one narrow door.
#pragma once

#include "gui/gui_object.h"
#include "platform/ustring.h"

#include <memory>

class TBMFont;
class TEkran;

namespace menuLinks {

// The active profile.
bool hasProfile();
String profileName();
int canResumeQuest();
void setProfileMode(int mode);

// The profile manager: the first name entry, its dialog and saving the list.
void createNewProfile();
void runProfileManager();
void saveProfiles();
// The font of profile names; never null.
std::shared_ptr<TBMFont> profileFont();

// The tree scene at night behind the main menu.
void setNightTree();
void drawTreeScene();
void updateTreeScene();

// Modal screens the menu opens.
void runSettings(TEkran* behind);
void runCredits();

// A window widget given a new height, its skin rescaled.
void resizeWindow(const GuiObjectPtr& window, float height);

} // namespace menuLinks
