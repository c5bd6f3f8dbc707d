#include "game/profile_manager.h"

#include "core/config.h"
#include "core/num_util.h"
#include "game/profile_links.h"
#include "game/program.h"
#include "core/txt_file.h"
#include "fx/fly_text.h"
#include "fx/snow.h"
#include "gui/bmfont.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "core/strings.h"
#include "platform/platform.h"
#include "screens/delete_profile.h"
#include "screens/enter_text.h"
#include "screens/main_menu.h"

#include <algorithm>

std::shared_ptr<TProfileManager> profileManager;

String popupLine1;
String popupLine2;
String popupLine3;

namespace {

const String layoutPath = u"gfx/gui/profileManager/profileManager.gui";
const String cancelledName = u"//";
const String nameTakenNotice = u"That name is already taken";
constexpr int rowX = 442;
constexpr int rowY = 200;
constexpr int rowH = 24;
constexpr int rowHitX = 309;
constexpr int rowHitW = 270;
constexpr int visibleRows = 4;
constexpr float rowTextW = 260.f; // between the list picture's row lines, with a margin


} // namespace

void Teksty::setup()
{
    const auto table = loadTxtFile(u"txt/popup.txt");
    popupLine1 = getTxtLine(table, 1);
    popupLine2 = getTxtLine(table, 2);
    popupLine3 = getTxtLine(table, 3);
    plat::printLine(u"USUNIECIE : " + popupLine3);
}

// ---------------------------------------------------------------- the list

ProfileDataPtr TProfileManager::getProfileData(const String& id) const
{
    // The folder decides; the name's ID only when no folder matches, which
    // also finds the active entry of a list written with names' IDs.
    const String wanted = upper(id);
    for (const auto& entry : profiles)
        if (upper(entry->folderId()) == wanted)
            return entry;
    for (const auto& entry : profiles)
        if (upper(entry->getMyID()) == wanted)
            return entry;
    return nullptr;
}

void TProfileManager::_keepActiveListed()
{
    // A profile made in the dialog and left with CANCEL or Esc is still the one
    // being played: without an entry it would be lost at the next start.
    if (profile && !getProfileData(profile->folderId()))
        profiles.push_back(profileDataOf(*profile));
}

void TProfileManager::save()
{
    _keepActiveListed();
    auto file = createConfigFile();
    file->setFloat(u"Profiles::i", static_cast<float>(profiles.size()));
    file->setString(u"Profiles::ActProfile", profile ? profile->folderId() : String(u"NULL"));
    int k = 0;
    for (const auto& entry : profiles) {
        const String key = u"Profiles::Profile" + toStr(++k);
        file->setString(key, entry->name, 0);
        file->setString(key, entry->folderId(), 1);
    }
    file->save(profilesListPath);
    if (profile)
        profile->save();
}

void TProfileManager::loadProfiles()
{
    if (plat::fileType(profilesListPath) != 1)
        save();
    auto file = loadConfigFile(profilesListPath);
    if (!file->getGroup({u"Profiles", u""}))
        keepUnreadableFile(profilesListPath);
    profiles.clear();
    const String act = upper(file->getString(u"Profiles::ActProfile"));
    const int count = truncToInt(file->getFloat(u"Profiles::i"));
    for (const int k : file->recordNumbers(u"Profiles", u"Profile", 1, count)) {
        const String key = u"Profiles::profile" + toStr(k);
        const String name = file->getString(key, 0);
        // A record that is missing or has no name is damage, not a profile.
        if (name.empty())
            continue;
        profiles.push_back(createProfileData(name, file->getString(key, 1)));
    }
    profile = nullptr;
    if (act != u"NULL")
        if (const auto entry = getProfileData(act))
            profile = loadProfile(entry);
}

void TProfileManager::createNewProfile()
{
    auto created = std::make_shared<TProfile>();
    // No name is refused here: one already in the list is that player's.
    created->name = _askName(mainMenu.get(), popupLine1, String(), 1, {});
    // Esc is no name: the main menu asks again.
    if (created->name == cancelledName) {
        plat::flushKeys();
        return;
    }
    // Making a new profile there would overwrite the listed one's files.
    if (const auto listed = getProfileData(created->getMyID())) {
        profile = loadProfile(listed);
        save();
        plat::flushKeys();
        _refreshMenuButton();
        return;
    }
    const auto entry = createProfileData(created->name, created->getMyID());
    profiles.push_back(entry);
    created->url = entry->url;
    profile = created;
    // A lost or damaged list forgets its players, not their files: a readable
    // profile already in that folder is taken up rather than overwritten.
    if (plat::fileType(entry->url) == 1) {
        auto kept = loadProfile(entry);
        if (plat::fileType(entry->url) == 1) {
            kept->name = entry->name;
            profile = kept;
        }
    }
    // A new player has seen no hint yet; the flags in memory are another player's.
    if (profile == created) {
        resetTutorialFlags();
        profile->QUEST_startNew();
    }
    save();
    plat::flushKeys();
    _refreshMenuButton();
}

// ---------------------------------------------------------------- the dialog

void TProfileManager::setup()
{
    if (plat::fileType(layoutPath) != 1)
        showError(u"No file : " + layoutPath);
    Gui = loadGui(layoutPath);
    ProfileFont = TBMFont::Create(u"gfx/fonts/", u"whitesmall_22.fnt");
}

void TProfileManager::_drawBack()
{
    if (mainMenu)
        mainMenu->draw();
    plat::setColor(255, 255, 255);
    plat::setAlpha(alpha);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
}

void TProfileManager::_drawRow(const TProfileData& entry, int x, int y, int r, int g, int b)
{
    plat::setColor(r, g, b);
    // A long name shrinks to the width between the list's row lines, and
    // stays in the middle of its row's height.
    plat::setScale(1.f, 1.f);
    const float width = 2.f * static_cast<float>(TFlyText::textEnd(entry.name, x, y, ProfileFont, 1) - x);
    const float s = width > rowTextW ? rowTextW / width : 1.f;
    plat::setScale(s, s);
    const int dy = truncToInt((1.f - s) * static_cast<float>(rowH) / 2.f);
    TFlyText::drawMyText(entry.name, x, y + dy, ProfileFont, 1);
    plat::setScale(1.f, 1.f);
}

// Row colours from the game's palette, all clear on the list's night-blue
// inset: ice for a name, snow under the mouse, gold for the selection and
// holly green for the player who is playing.
void TProfileManager::_drawProfile_OVER(const TProfileData& entry, int x, int y)
{
    _drawRow(entry, x, y, 0xf4, 0xf8, 0xff);
}

void TProfileManager::_drawProfile_OVER_AND_CLICKED(const TProfileData& entry, int x, int y)
{
    _drawRow(entry, x, y, 0xff, 0xe2, 0x7a);
}

void TProfileManager::_drawProfile_CLICKED(const TProfileData& entry, int x, int y)
{
    _drawRow(entry, x, y, 0xf2, 0xb2, 0x3a);
}

void TProfileManager::_drawProfile(const TProfileData& entry, int x, int y)
{
    _drawRow(entry, x, y, 0xbf, 0xe3, 0xff);
}

void TProfileManager::_drawProfile_PICKED(const TProfileData& entry, int x, int y)
{
    _drawRow(entry, x, y, 0x66, 0xcc, 0x5e);
}

void TProfileManager::_drawProfile_PICKED_AND_CLICKED(const TProfileData& entry, int x, int y)
{
    _drawRow(entry, x, y, 0xff, 0xe2, 0x7a);
}

void TProfileManager::_drawProfiles()
{
    plat::setScale(1.f, 1.f);
    plat::setAlpha(alpha);
    int i = 0;
    for (const auto& entry : _profilesList) {
        if (i >= startN) {
            const int y = rowY + rowH * (i - startN);
            if (entry == _profile && entry == clicked)
                _drawProfile_PICKED_AND_CLICKED(*entry, rowX, y);
            else if (entry == _profile)
                _drawProfile_PICKED(*entry, rowX, y);
            else if (entry == over && entry != clicked)
                _drawProfile_OVER(*entry, rowX, y);
            else if (entry == over)
                _drawProfile_OVER_AND_CLICKED(*entry, rowX, y);
            else if (entry == clicked)
                _drawProfile_CLICKED(*entry, rowX, y);
            else
                _drawProfile(*entry, rowX, y);
            if (i - startN == visibleRows - 1)
                break;
        }
        ++i;
    }
}

void TProfileManager::draw()
{
    _drawBack();
    _drawGui();
    _drawProfiles();
    _drawMouse();
}

void TProfileManager::_updateBack()
{
    if (mainMenu)
        mainMenu->_updateFromOtherScreen();
    updateSnow();
}

void TProfileManager::_updateProfiles()
{
    over = nullptr;
    int i = 0;
    for (const auto& entry : _profilesList) {
        if (i >= startN) {
            const int y = rowY + rowH * (i - startN);
            if (mouse && mouse->inRect(rowHitX, y, rowHitW, rowH))
                over = entry;
            if (i - startN == visibleRows - 1)
                break;
        }
        ++i;
    }
    if (over && mouse && mouse->leftPressed)
        clicked = over;
    if (!Gui)
        return;
    const int shown = clicked ? 1 : 0;
    Gui->getItem(u"RENAME")->setState(shown, shown);
    Gui->getItem(u"DELETE")->setState(shown, shown);
    if (clicked && _profilesList.size() == 1)
        Gui->getItem(u"DELETE")->setState(0, 0);
}

void TProfileManager::update()
{
    updateCommon();
    _updateBack();
    _updateProfiles();
    _updateGui();
    _updateAlpha();
}

void TProfileManager::_prepareProfiles()
{
    _keepActiveListed();
    _profilesList.clear();
    _oldNames.clear();
    for (const auto& entry : profiles)
        _profilesList.push_back(profileDataOf(*entry));
    getAktProfile();
}

void TProfileManager::_prepareSelf()
{
    toExit = 0;
    dAlpha = 1.f;
    alpha = 0.f;
    startN = 0;
    clicked = _profile;
    save();
}

void TProfileManager::prepare()
{
    _prepareProfiles();
    _prepareSelf();
}

String TProfileManager::mainLoop()
{
    prepare();
    while (toExit == 0) {
        plat::cls();
        update();
        draw();
        plat::flip();
        _controlGUI();
        _controlKEYBOARD();
        if (dAlpha == 0.f && alpha == 0.f)
            toExit = 1;
    }
    // Keys typed in the dialog are not meant for what comes next, and the
    // greeting names whoever is active now, however the dialog was left.
    plat::flushChars();
    _refreshMenuButton();
    return String();
}

void TProfileManager::_controlGUI()
{
    if (!Gui)
        return;
    if (Gui->clickedItem(u"NEW"))
        goNEW();
    if (Gui->clickedItem(u"RENAME"))
        goRENAME();
    if (Gui->clickedItem(u"DELETE"))
        goDELETE();
    if (Gui->clickedItem(u"OK"))
        goOK();
    if (Gui->clickedItem(u"CANCEL"))
        goCANCEL();
    if (Gui->clickedItem(u"UP"))
        UP();
    if (Gui->clickedItem(u"DOWN"))
        DOWN();
}

void TProfileManager::_controlKEYBOARD()
{
    if (plat::keyHit(plat::key::Escape))
        dAlpha = 0.f;
}

void TProfileManager::UP()
{
    ++startN;
    if (static_cast<int>(_profilesList.size()) < startN + visibleRows)
        --startN;
}

void TProfileManager::DOWN()
{
    startN = std::max(0, startN - 1);
}

bool TProfileManager::_idTaken(const String& id, const ProfileDataPtr& except) const
{
    for (const auto& entry : _profilesList) {
        if (entry == except)
            continue;
        if (entry->getMyID() == id)
            return true;
        // A row not renamed here keeps its folder at OK, whatever its name's ID.
        const auto old = _oldNames.find(entry);
        if ((old == _oldNames.end() || old->second == entry->name) && entry->folderId() == id)
            return true;
    }
    return false;
}

bool TProfileManager::_newNameTaken(const String& name) const
{
    // A row renamed in this dialog keeps its files under its old name until OK.
    const String id = profileIdOf(name);
    if (_idTaken(id, nullptr))
        return true;
    for (const auto& [entry, oldName] : _oldNames)
        if (entry->folderId() == id)
            return true;
    return false;
}

void TProfileManager::goNEW()
{
    auto created = std::make_shared<TProfile>();
    created->name = _askName(mainMenu.get(), popupLine1, String(), 0, [this](const String& name) {
        return _newNameTaken(name) ? nameTakenNotice : String();
    });
    // The Esc that cancelled the entry must not close this dialog as well.
    plat::flushKeys();
    // Saving it would overwrite the files of the profile that owns that folder.
    if (created->name == cancelledName || _newNameTaken(created->name))
        return;
    const String id = created->getMyID();
    // Any other owner of the name was deleted in this dialog; the new profile
    // takes its folder, so that deletion stands however the dialog is left.
    profiles.remove_if([&id](const ProfileDataPtr& entry) { return entry->getMyID() == id; });
    const bool replacesActive = profile && profile->getMyID() == id;
    const auto entry = createProfileData(created->name, id);
    _profilesList.push_back(entry);
    created->url = entry->url;
    // The player before keeps the hints they saw; the new one starts with none.
    if (profile && !replacesActive)
        profile->save();
    resetTutorialFlags();
    created->save();
    profile = created;
    getAktProfile();
    // The selection is the new row, so that RENAME and DELETE act on what is shown.
    clicked = _profile;
    _refreshMenuButton();
}

bool TProfileManager::_activeFolderKept(const String& id) const
{
    // The active profile keeps its folder until OK unless its own row is being
    // renamed away; a row deleted in this dialog leaves the folder still in use.
    if (!profile || profile->getMyID() != id)
        return false;
    for (const auto& entry : _profilesList) {
        const auto old = _oldNames.find(entry);
        if (profileIdOf(old != _oldNames.end() ? old->second : entry->name) == id)
            return false;
    }
    return true;
}

bool TProfileManager::_renameTaken(const ProfileDataPtr& row, const String& name) const
{
    const auto old = _oldNames.find(row);
    const String folderName = old != _oldNames.end() ? old->second : row->name;
    const String id = profileIdOf(name);
    // Files move only at OK, and all are read before any is written, so only
    // the names the working list will keep matter.
    return id != profileIdOf(folderName) && (_idTaken(id, row) || _activeFolderKept(id));
}

void TProfileManager::goRENAME()
{
    if (!clicked)
        return;
    const auto row = clicked;
    const String text = _askName(this, String(), row->name, 0, [this, row](const String& name) {
        return _renameTaken(row, name) ? nameTakenNotice : String();
    });
    plat::flushKeys();
    if (text == cancelledName || _renameTaken(row, text))
        return;
    if (_oldNames.find(row) == _oldNames.end())
        _oldNames[row] = row->name;
    row->name = text;
}

void TProfileManager::goDELETE()
{
    if (!clicked || !_askDelete())
        return;
    const bool wasActive = clicked == _profile;
    _profilesList.remove(clicked);
    _oldNames.erase(clicked);
    if (wasActive)
        findAktProfile();
    if (_profile)
        clicked = _profile;
    // A profile made in this dialog and deleted again is gone whatever closes
    // the dialog (Esc restores only the saved list): the row now shown as
    // active takes over, so it is never played, greeted or listed again.
    if (wasActive && profile && !getProfileData(profile->getMyID())) {
        profile = _profile ? loadProfile(_profile) : nullptr;
        _refreshMenuButton();
    }
}

void TProfileManager::_moveRenamedProfiles()
{
    struct Move {
        ProfileDataPtr entry;
        std::shared_ptr<TKDFFile> file;
        std::vector<uint8_t> board;
        bool hasBoard = false;
    };
    std::vector<Move> moves;
    const String activeId = profile ? profile->folderId() : String();
    bool activeMoved = false;
    // Everything is read before anything is written: two profiles may trade names.
    for (const auto& [entry, oldName] : _oldNames) {
        if (entry->name == oldName)
            continue;
        const String oldId = entry->folderId(); // url still names the folder read at the start
        if (profile && oldId == activeId) {
            profile->name = entry->name;
            profile->url = createProfileData(entry->name, entry->getMyID())->url;
            entry->url = profile->url;
            activeMoved = true;
            continue;
        }
        Move move{entry, loadConfigFile(profilesDir + oldId + u"/profile.dat"), {}, false};
        move.hasBoard = plat::loadBytes(profilesDir + oldId + u"/questLevel.lvl", move.board);
        moves.push_back(std::move(move));
    }
    for (auto& move : moves) {
        const auto target = createProfileData(move.entry->name, move.entry->getMyID());
        move.entry->url = target->url;
        if (!move.file->getGroup({u"Profile", u""}))
            continue; // nothing was saved under the old name
        move.file->setString(u"profile::name", move.entry->name);
        if (move.hasBoard)
            plat::saveBytes(move.board, plat::extractDir(target->url) + u"/questLevel.lvl");
        move.file->save(target->url);
    }
    // Last: its new folder may be the old one of a profile read above.
    if (activeMoved)
        profile->save();
    _oldNames.clear();
}

void TProfileManager::goOK()
{
    _moveRenamedProfiles();
    profiles = _profilesList;
    _profile = clicked;
    if (_profile && (!profile || profile->folderId() != _profile->folderId()))
        profile = loadProfile(_profile);
    save();
    dAlpha = 0.f;
    _refreshMenuButton();
}

void TProfileManager::goCANCEL()
{
    dAlpha = 0.f;
    _oldNames.clear();
    _profile = clicked;
    if (_profile && (!profile || profile->folderId() != _profile->folderId()))
        profile = loadProfile(_profile);
    _refreshMenuButton();
    save();
}

void TProfileManager::getAktProfile()
{
    if (!profile)
        return;
    const String id = profile->folderId();
    for (const auto& entry : _profilesList)
        if (entry->folderId() == id)
            _profile = entry;
}

void TProfileManager::findAktProfile()
{
    _profile = _profilesList.empty() ? nullptr : _profilesList.front();
}

void TProfileManager::_refreshMenuButton()
{
    if (mainMenu)
        mainMenu->_prepareProfileManagerButton();
}

String TProfileManager::_askName(TEkran* behind, const String& title, const String& text, int hideCancel,
                                 const NameCheck& check)
{
    return enterText ? enterText->mainloop(behind, title, text, hideCancel, check) : cancelledName;
}

int TProfileManager::_askDelete()
{
    return deleteProfile ? deleteProfile->mainLoop() : 0;
}
