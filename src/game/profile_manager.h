// The profile list ("profiles.dat"), the active profile that the rest of the
// game reads, the first-start creation of a profile, and the profile dialog the
// main menu opens. The dialog edits a working copy of the list; OK takes it
// over, CANCEL and Esc drop it. The active profile always keeps an entry in
// the saved list, and no name is taken that would put two profiles in one
// folder.
#pragma once

#include "gui/ekran.h"
#include "game/profile.h"

#include <functional>
#include <list>
#include <map>
#include <memory>

class TBMFont;

// Lines 1 to 3 of "txt/popup.txt": the title of the new-profile name entry,
// an unused line and a line that is only printed.
extern String popupLine1;
extern String popupLine2;
extern String popupLine3;

// Holder of setup; never instantiated.
struct Teksty {
    Teksty() = delete;
    static void setup();
};

class TProfileManager : public TEkran {
public:
    std::shared_ptr<TProfile> profile; // the active profile; null when none
    std::list<ProfileDataPtr> profiles; // in list-file order
    ProfileDataPtr _profile;             // in the dialog: the working entry of the active profile
    std::list<ProfileDataPtr> _profilesList;
    int toExit = 0;
    int startN = 0; // the first visible row
    std::shared_ptr<TBMFont> ProfileFont;
    ProfileDataPtr clicked; // the selected row
    ProfileDataPtr over;    // the row under the mouse this frame

    // The message why a typed name cannot be used; "" when it can.
    using NameCheck = std::function<String(const String& name)>;

    // First start: asks for a name (no cancel button) and makes that profile
    // active at quest set 1, level 1. A name already in the list picks that
    // player instead; Esc creates nothing and the main menu asks again.
    virtual void createNewProfile();
    // The list file, then the active profile.
    virtual void save();
    virtual void loadProfiles();
    virtual ProfileDataPtr getProfileData(const String& id) const;
    void setup() override;
    virtual void _drawBack();
    virtual void _drawProfile_OVER(const TProfileData& entry, int x, int y);
    virtual void _drawProfile_OVER_AND_CLICKED(const TProfileData& entry, int x, int y);
    virtual void _drawProfile_CLICKED(const TProfileData& entry, int x, int y);
    virtual void _drawProfile(const TProfileData& entry, int x, int y);
    virtual void _drawProfile_PICKED(const TProfileData& entry, int x, int y);
    virtual void _drawProfile_PICKED_AND_CLICKED(const TProfileData& entry, int x, int y);
    virtual void _drawProfiles();
    void draw() override;
    virtual void _updateBack();
    virtual void _updateProfiles();
    void update() override;
    virtual void _prepareProfiles();
    virtual void _prepareSelf();
    virtual void prepare();
    virtual String mainLoop();
    virtual void _controlGUI();
    virtual void _controlKEYBOARD();
    virtual void UP();
    virtual void DOWN();
    virtual void goNEW();
    virtual void goRENAME();
    virtual void goDELETE();
    virtual void goOK();
    virtual void goCANCEL();
    virtual void getAktProfile();
    virtual void findAktProfile();

protected:
    // The name entry over behind: the typed name, or "//" when cancelled. A
    // name that check refuses keeps the entry open with the check's message.
    virtual String _askName(TEkran* behind, const String& title, const String& text, int hideCancel,
                            const NameCheck& check);
    // The delete confirmation: non-zero to delete.
    virtual int _askDelete();

private:
    // Working entries renamed in this run of the dialog, with the name each had
    // when the dialog opened (its files still lie under that name's ID).
    std::map<ProfileDataPtr, String> _oldNames;

    void _drawRow(const TProfileData& entry, int x, int y, int r, int g, int b);
    // Gives the active profile an entry in `profiles` when it has none.
    void _keepActiveListed();
    // True when a working entry other than except owns the folder of id.
    bool _idTaken(const String& id, const ProfileDataPtr& except) const;
    bool _activeFolderKept(const String& id) const;
    // Whether NEW may not take the name, and RENAME may not give it to row.
    bool _newNameTaken(const String& name) const;
    bool _renameTaken(const ProfileDataPtr& row, const String& name) const;
    // Moves the files of the renamed entries to the folders of their new names.
    void _moveRenamedProfiles();
    // Refreshes the main menu's profile button.
    void _refreshMenuButton();
};

extern std::shared_ptr<TProfileManager> profileManager;
