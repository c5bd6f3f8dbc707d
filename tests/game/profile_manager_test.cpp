// The profile list: the list file both ways and damaged, the first profile,
// and the dialog's NEW, RENAME, DELETE, OK, CANCEL and scrolling with scripted
// answers of the name entry and the delete confirmation.
#include "core/config.h"
#include "game/profile_links.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "screens/tutorial.h"
#include "profile_support.h"
#include "screens/menu_links.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace {

using namespace profile_test;

class ScriptedManager : public TProfileManager {
public:
    std::deque<String> names;
    std::deque<int> answers;
    std::vector<String> titles;
    std::vector<int> cancelShown;
    std::vector<String> notices; // what the entry showed for refused names

protected:
    // Like the real entry: a refused name shows its message and the entry
    // stays open for the next one.
    String _askName(TEkran*, const String& title, const String&, int hideCancel, const NameCheck& check) override
    {
        titles.push_back(title);
        cancelShown.push_back(hideCancel == 0 ? 1 : 0);
        for (;;) {
            String name = names.empty() ? String(u"//") : names.front();
            if (!names.empty())
                names.pop_front();
            // Esc leaves its hit behind, as the real entry reads typed characters only.
            if (name == u"//") {
                plat::headless::pressKey(plat::key::Escape);
                plat::headless::releaseKey(plat::key::Escape);
                return name;
            }
            const String notice = check ? check(name) : String();
            if (notice.empty())
                return name;
            notices.push_back(notice);
        }
    }
    int _askDelete() override
    {
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class ProfileManagerTest : public ::testing::Test {
protected:
    ProfileManagerTest() { profileManager = manager = std::make_shared<ScriptedManager>(); }

    // A fresh manager reading the list file, as at the next start.
    std::shared_ptr<ScriptedManager> restart()
    {
        profileManager = manager = std::make_shared<ScriptedManager>();
        manager->loadProfiles();
        return manager;
    }

    std::vector<String> listed() const
    {
        std::vector<String> names;
        for (const auto& entry : manager->profiles)
            names.push_back(entry->name);
        return names;
    }

    // The working entry with that name.
    ProfileDataPtr row(const String& name) const
    {
        for (const auto& entry : manager->_profilesList)
            if (entry->name == name)
                return entry;
        return nullptr;
    }

    // Creates the named profiles through the first-start path and the dialog.
    void makeProfiles(const std::vector<String>& names)
    {
        manager->names.assign(names.begin(), names.end());
        manager->createNewProfile();
        manager->prepare();
        for (std::size_t k = 1; k < names.size(); ++k)
            manager->goNEW();
        manager->goOK();
    }

    // Opens the dialog and makes a profile there with NEW.
    void openAndMake(const String& name)
    {
        manager->prepare();
        manager->names = {name};
        manager->goNEW();
    }

    // An empty profiles folder, then makeProfiles.
    void startOver(const std::vector<String>& names)
    {
        fs::remove_all(world.profiles());
        fs::create_directories(world.profiles());
        restart();
        makeProfiles(names);
    }

    SpineGlobals globals;
    ProfileWorld world;
    std::shared_ptr<ScriptedManager> manager;
};

TEST_F(ProfileManagerTest, FirstStartWritesAnEmptyListAndCreatesTheFirstProfile)
{
    manager->loadProfiles();
    EXPECT_FALSE(manager->profile);
    EXPECT_EQ(readFile(world.profiles() / "profiles.dat"), "Profiles {\n\ti = 0\n\tActProfile = \"NULL\"\n}\n\n");

    popupLine1 = u"Enter your name";
    manager->names = {u"Ann"};
    manager->createNewProfile();
    EXPECT_EQ(manager->titles, std::vector<String>{u"Enter your name"});
    ASSERT_TRUE(manager->profile);
    EXPECT_EQ(std::tuple(manager->profile->nrZestawuQuest, manager->profile->nrLeveluQuest, manager->profile->stars),
              std::tuple(1, 1, 10));
    EXPECT_TRUE(fs::exists(world.folderOf("Ann") / "profile.dat"));
    EXPECT_EQ(readFile(world.profiles() / "profiles.dat"),
              "Profiles {\n\ti = 1\n\tActProfile = \"65-78-78-\"\n\tProfile1 = \"Ann\", \"65-78-78-\"\n}\n\n");

    const auto next = restart();
    ASSERT_TRUE(next->profile);
    EXPECT_EQ(next->profile->name, u"Ann");
    EXPECT_EQ(next->profile->stars, 10);
}

// Esc in the first entry makes nothing; the main menu asks again. A name of
// the list picks that player, and a folder the list forgot is taken up.
TEST_F(ProfileManagerTest, FirstEntryCancelledMakesNothingAndAListedNamePicksThatPlayer)
{
    writeFile(world.profiles() / "profiles.dat",
              "Profiles {\n\ti = 1\n\tActProfile = \"NULL\"\n\tProfile1 = \"Ann\", \"65-78-78-\"\n}\n\n");
    writeFile(world.folderOf("Ann") / "profile.dat", "profile {\n\tname = \"Ann\"\n\tstars = 77\n}\n\n");
    manager->loadProfiles();
    manager->names = {u"//"};
    manager->createNewProfile();
    EXPECT_FALSE(manager->profile);
    manager->names = {u"ANN"};
    manager->createNewProfile();
    ASSERT_TRUE(manager->profile);
    EXPECT_EQ(std::tuple(manager->profile->name, manager->profile->stars), std::tuple(String(u"Ann"), 77));
    EXPECT_TRUE(manager->notices.empty());
    EXPECT_EQ(listed(), std::vector<String>{u"Ann"});
    EXPECT_NE(readFile(world.folderOf("Ann") / "profile.dat").find("stars = 77"), std::string::npos);
    EXPECT_EQ(restart()->profile->name, u"Ann");

    // A list that lost her: the name she types again brings her files back.
    fs::remove(world.profiles() / "profiles.dat");
    restart();
    manager->names = {u"ann"};
    manager->createNewProfile();
    ASSERT_TRUE(manager->profile);
    EXPECT_EQ(std::tuple(manager->profile->name, manager->profile->stars), std::tuple(String(u"ann"), 77));
    EXPECT_EQ(restart()->profile->stars, 77);
}

TEST_F(ProfileManagerTest, DamagedListFilesNeverCrashNorLeaveTheFolder)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<String> names;
        bool active;
        bool keptAside;
    };
    const std::string ann = "\tProfile1 = \"Ann\", \"65-78-78-\"\n";
    const std::vector<Case> cases = {
        {"cut", "Profiles {\n\ti = 1\n\tActProfile = \"65-78-78-\"\n" + ann, {}, false, true},
        {"binary", std::string("\x00\xff{\"\n}}", 7), {}, false, true},
        {"huge count", "Profiles {\n\ti = 2000000000\n\tActProfile = \"65-78-78-\"\n" + ann + "}\n\n", {u"Ann"}, true, false},
        {"huge count and record", "Profiles {\n\ti = 2000000000\n\tActProfile = \"65-78-78-\"\n" + ann +
             "\tProfile2000000000 = \"Bo\", \"66-79-\"\n}\n\n", {u"Ann", u"Bo"}, true, false},
        {"count and record beyond any int", "Profiles {\n\ti = 1e30\n\tActProfile = \"65-78-78-\"\n" + ann +
             "\tProfile99999999999 = \"Bo\", \"66-79-\"\n\tProfile007 = \"Cy\", \"67-89-\"\n}\n\n", {u"Ann"}, true, false},
        {"gaps", "Profiles {\n\ti = 3\n\tActProfile = \"65-78-78-\"\n\tProfile3 = \"Bo\", \"66-79-\"\n" + ann + "}\n\n",
         {u"Ann", u"Bo"}, true, false},
        {"no active", "Profiles {\n\ti = 1\n" + ann + "}\n\n", {u"Ann"}, false, false},
        {"unknown active", "Profiles {\n\ti = 1\n\tActProfile = \"1-\"\n" + ann + "}\n\n", {u"Ann"}, false, false},
        {"path in id", "Profiles {\n\ti = 1\n\tActProfile = \"65-78-78-\"\n\tProfile1 = \"Ann\", \"../../../out\"\n}\n\n",
         {u"Ann"}, true, false},
        {"no name", "Profiles {\n\ti = 1\n\tActProfile = \"\"\n\tProfile1 = \"\", \"\"\n}\n\n", {}, false, false},
    };
    for (const auto& c : cases) {
        writeFile(world.profiles() / "profiles.dat", c.text);
        restart();
        EXPECT_EQ(listed(), c.names) << c.what;
        EXPECT_EQ(static_cast<bool>(manager->profile), c.active) << c.what;
        for (const auto& entry : manager->profiles)
            EXPECT_EQ(entry->url, profilesDir + entry->getMyID() + u"/profile.dat") << c.what;
        EXPECT_EQ(fs::exists(world.profiles() / "profiles.dat.bad"), c.keptAside) << c.what;
        EXPECT_FALSE(fs::exists(world.tmp.path() / "out")) << c.what;
        fs::remove(world.profiles() / "profiles.dat.bad");
    }
}

TEST_F(ProfileManagerTest, OkTakesOverTheEditsAndSwitchesTheProfile)
{
    makeProfiles({u"Ann", u"Bo", u"Cy"});
    EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"Bo", u"Cy"}));
    EXPECT_EQ(manager->profile->name, u"Cy"); // each new profile becomes the active one
    EXPECT_EQ(manager->profile->stars, 0);    // and starts its quest only when one is begun

    manager->prepare();
    manager->clicked = row(u"Bo");
    manager->answers = {1};
    manager->goDELETE();
    manager->clicked = row(u"Ann");
    manager->goOK();
    EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"Cy"}));
    EXPECT_EQ(manager->profile->name, u"Ann");
    EXPECT_EQ(manager->profile->stars, 10);
    EXPECT_TRUE(fs::exists(world.folderOf("Bo") / "profile.dat")); // a deleted profile's files stay

    const auto next = restart();
    EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"Cy"}));
    EXPECT_EQ(next->profile->name, u"Ann");
}

TEST_F(ProfileManagerTest, CancelAndEscDropTheEdits)
{
    makeProfiles({u"Ann", u"Bo"});
    manager->prepare();
    manager->answers = {1};
    manager->clicked = row(u"Ann");
    manager->goDELETE();
    manager->goCANCEL();
    EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"Bo"}));

    // Esc in the name entry closes only the entry.
    manager->prepare();
    manager->clicked = row(u"Ann");
    manager->goRENAME();
    manager->goNEW();
    manager->_controlKEYBOARD();
    EXPECT_EQ(manager->dAlpha, 1.f);

    manager->prepare();
    manager->clicked = row(u"Ann");
    manager->names = {u"Zed"};
    manager->goRENAME();
    plat::headless::pressKey(plat::key::Escape);
    manager->_controlKEYBOARD();
    EXPECT_EQ(manager->dAlpha, 0.f);
    EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"Bo"}));
    EXPECT_EQ(manager->profile->name, u"Bo");
}

// A profile made in the dialog and left with CANCEL or Esc stays the one
// played, and it is still listed and active at the next start.
TEST_F(ProfileManagerTest, ANewProfileLeftWithCancelOrEscIsKept)
{
    for (const bool esc : {false, true}) {
        startOver({u"Ann"});
        openAndMake(u"Bo");
        if (esc)
            manager->dAlpha = 0.f;
        else
            manager->goCANCEL();
        EXPECT_EQ(manager->profile->name, u"Bo");
        manager->save();
        const auto next = restart();
        EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"Bo"})) << esc;
        ASSERT_TRUE(next->profile) << esc;
        EXPECT_EQ(next->profile->name, u"Bo");
    }
}

// The hint flags in memory are the active player's: a new player starts
// with none (first entry and NEW), and switching back restores one's own.
TEST_F(ProfileManagerTest, ANewPlayerGetsNoHintFlagOfAnother)
{
    const auto savedHints = tutorialHints;
    tutorialHints.clear();
    for (const int id : {1, 2, 3}) {
        auto hint = std::make_shared<TTutorialHint>();
        hint->id = id;
        hint->wykonany = 1; // left over from another player
        tutorialHints.push_back(hint);
    }
    manager->loadProfiles();
    manager->names = {u"Ann"};
    manager->createNewProfile();
    EXPECT_EQ(tutorialDoneFlags(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(readFile(world.folderOf("Ann") / "profile.dat").find("hint2 = 1"), std::string::npos);

    setTutorialHintDone(2, 1); // Ann saw hint 2
    manager->prepare();
    manager->names = {u"Bo"};
    manager->goNEW();
    EXPECT_EQ(tutorialDoneFlags(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(readFile(world.folderOf("Bo") / "profile.dat").find("hint2 = 1"), std::string::npos);
    EXPECT_NE(readFile(world.folderOf("Ann") / "profile.dat").find("hint2 = 1"), std::string::npos);

    manager->clicked = row(u"Ann");
    manager->goOK();
    EXPECT_EQ(tutorialDoneFlags(), (std::vector<int>{0, 1, 0}));
    tutorialHints = savedHints;
}

// Right after NEW the selection is the new row: DELETE removes that row.
TEST_F(ProfileManagerTest, DeleteRightAfterNewRemovesTheNewRow)
{
    makeProfiles({u"Ann"});
    manager->prepare();
    manager->names = {u"Bo"};
    manager->goNEW();
    EXPECT_EQ(manager->clicked, row(u"Bo"));
    manager->answers = {1};
    manager->goDELETE();
    EXPECT_FALSE(row(u"Bo"));
    EXPECT_EQ(manager->clicked, row(u"Ann"));
    EXPECT_EQ(manager->_profile, row(u"Ann"));
}

// The entry says so and stays open (here the player gives up with Esc); both
// entries offer the cancel button.
TEST_F(ProfileManagerTest, ANameWhoseFolderIsTakenIsRefused)
{
    makeProfiles({u"Ann", u"Bo"});
    manager->prepare();
    manager->cancelShown.clear();
    manager->names = {u"ann", u"//", u"BO", u"//"};
    manager->goNEW();
    manager->clicked = row(u"Ann");
    manager->goRENAME();
    manager->goOK();
    EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"Bo"}));
    EXPECT_EQ(manager->notices, (std::vector<String>{u"That name is already taken", u"That name is already taken"}));
    EXPECT_EQ(manager->cancelShown, (std::vector<int>{1, 1}));
    // A change of case keeps the folder and is allowed.
    manager->prepare();
    manager->clicked = row(u"Bo");
    manager->names = {u"BO"};
    manager->goRENAME();
    manager->goOK();
    EXPECT_EQ(listed(), (std::vector<String>{u"Ann", u"BO"}));
    // The active profile's folder stays its own after its row was deleted: it
    // is still the profile in play until OK, and saving it would bury the other.
    auto ann = loadProfile(manager->getProfileData(profileIdOf(u"Ann")));
    ann->stars = 44;
    ann->save();
    manager->prepare();
    manager->clicked = row(u"BO");
    manager->answers = {1};
    manager->goDELETE();
    ASSERT_EQ(manager->clicked, row(u"Ann"));
    manager->notices.clear();
    manager->names = {u"Bo"};
    manager->goRENAME();
    EXPECT_EQ(manager->notices.size(), 1u);
    manager->goOK();
    const auto next = restart();
    ASSERT_TRUE(next->profile);
    EXPECT_EQ(next->profile->name, u"Ann");
    EXPECT_EQ(next->profile->stars, 44);
}

// A player deleted in the dialog frees the name: NEW gives it to a fresh
// profile, which keeps it however the dialog is left, also when the deleted
// one was the active player.
TEST_F(ProfileManagerTest, DeleteThenNewWithTheSameNameMakesAFreshProfile)
{
    enum Close { Ok, Cancel, Esc };
    for (const String gone : {u"Ann", u"Bo"}) {
        for (const Close close : {Ok, Cancel, Esc}) {
            const std::string what = toUtf8(gone) + " " + std::to_string(close);
            startOver({u"Ann", u"Bo"}); // Bo active
            for (const String name : {u"Ann", u"Bo"}) {
                auto old = loadProfile(manager->getProfileData(profileIdOf(name)));
                old->stars = 55;
                old->save();
            }
            manager->profile->stars = 55;
            manager->prepare();
            manager->clicked = row(gone);
            manager->answers = {1};
            manager->goDELETE();
            manager->names = {gone};
            manager->goNEW();
            EXPECT_TRUE(manager->notices.empty()) << what;
            ASSERT_TRUE(row(gone)) << what;
            EXPECT_EQ(manager->profile->name, gone) << what;
            EXPECT_EQ(manager->profile->stars, 0) << what;
            if (close == Ok)
                manager->goOK();
            else if (close == Cancel)
                manager->goCANCEL();
            else
                manager->save();
            const auto next = restart();
            EXPECT_EQ(listed(), (std::vector<String>{gone == u"Ann" ? u"Bo" : u"Ann", gone})) << what;
            ASSERT_TRUE(next->profile) << what;
            EXPECT_EQ(std::tuple(next->profile->name, next->profile->stars), std::tuple(gone, 0)) << what;
        }
    }
}

// A profile made in the dialog and deleted again is not played on, greeted or
// listed again, whichever way the dialog is left; the row shown as active is
// the active player at once.
TEST_F(ProfileManagerTest, AProfileMadeAndDeletedInTheDialogIsGone)
{
    for (const bool esc : {false, true}) {
        startOver({u"Ann"});
        openAndMake(u"Bo");
        EXPECT_EQ(menuLinks::profileName(), u"Bo") << esc;
        manager->answers = {1};
        manager->goDELETE();
        EXPECT_EQ(menuLinks::profileName(), u"Ann") << esc;
        if (esc)
            manager->save(); // Esc: the list is dropped, nothing switched
        else
            manager->goCANCEL();
        EXPECT_EQ(menuLinks::profileName(), u"Ann") << esc;
        const auto next = restart();
        EXPECT_EQ(listed(), std::vector<String>{u"Ann"}) << esc;
        ASSERT_TRUE(next->profile) << esc;
        EXPECT_EQ(next->profile->name, u"Ann") << esc;
    }
}

// A renamed profile keeps its data, its board and, when active, stays active;
// two profiles may even take each other's old names.
TEST_F(ProfileManagerTest, RenamedProfilesKeepTheirData)
{
    makeProfiles({u"Ann", u"Bo"});
    manager->prepare();
    manager->clicked = row(u"Ann");
    manager->goOK(); // Ann active
    manager->profile->stars = 31;
    manager->profile->QUEST_getLevelAndZestaw();
    manager->profile->questLevel->czas = 9;
    manager->save();
    auto bo = loadProfile(manager->getProfileData(profileIdOf(u"Bo")));
    bo->stars = 52;
    bo->save();

    manager->prepare();
    manager->clicked = row(u"Ann");
    manager->names = {u"Cat", u"Ann"};
    manager->goRENAME();
    manager->clicked = row(u"Bo");
    manager->goRENAME();
    manager->clicked = row(u"Cat");
    manager->goOK();
    EXPECT_EQ(listed(), (std::vector<String>{u"Cat", u"Ann"}));
    EXPECT_EQ(manager->profile->name, u"Cat");

    const auto next = restart();
    ASSERT_TRUE(next->profile);
    EXPECT_EQ(next->profile->name, u"Cat");
    EXPECT_EQ(next->profile->stars, 31);
    EXPECT_EQ(levelClock(next->profile->questLevel), 9);
    const auto formerBo = loadProfile(next->getProfileData(profileIdOf(u"Ann")));
    EXPECT_EQ(formerBo->name, u"Ann");
    EXPECT_EQ(formerBo->stars, 52);
    EXPECT_FALSE(formerBo->questLevel);
}

// An entry whose stored ID is not its name's points at the folder its data
// was read from, through the next saves, the dialog and the next starts.
TEST_F(ProfileManagerTest, AnEntryKeepsTheFolderItsDataWasReadFrom)
{
    for (const char* active : {"55-", "65-78-78-"}) {
        writeFile(world.profiles() / "55-" / "profile.dat", "profile {\n\tname = \"Ann\"\n\tstars = 42\n}\n\n");
        writeFile(world.profiles() / "profiles.dat", std::string("Profiles {\n\ti = 1\n\tActProfile = \"") + active +
                                                         "\"\n\tProfile1 = \"Ann\", \"55-\"\n}\n\n");
        for (int start = 0; start < 3; ++start) {
            restart();
            ASSERT_TRUE(manager->profile) << active << " start " << start;
            EXPECT_EQ(manager->profile->stars, 42) << active << " start " << start;
            ASSERT_EQ(listed(), std::vector<String>{u"Ann"});
            EXPECT_EQ(manager->profiles.front()->url, profilesDir + u"55-/profile.dat");
            if (start == 1) {
                manager->prepare();
                manager->goOK();
            } else {
                manager->save();
            }
        }
        EXPECT_FALSE(fs::exists(world.folderOf("Ann") / "profile.dat")) << active;
    }
}

TEST_F(ProfileManagerTest, ScrollingShowsFourRows)
{
    makeProfiles({u"A1", u"A2", u"A3", u"A4", u"A5"});
    manager->prepare();
    manager->DOWN();
    EXPECT_EQ(manager->startN, 0);
    manager->UP();
    EXPECT_EQ(manager->startN, 1);
    manager->UP();
    EXPECT_EQ(manager->startN, 1);
    manager->DOWN();
    EXPECT_EQ(manager->startN, 0);
}

// The layout offers every button the dialog polls; RENAME and DELETE show
// only with a selection, and DELETE never for the last profile.
TEST_F(ProfileManagerTest, SelectionShowsTheRowButtons)
{
    manager->setup();
    ASSERT_TRUE(manager->Gui);
    for (const String id : {u"NEW", u"RENAME", u"DELETE", u"OK", u"CANCEL", u"UP", u"DOWN"})
        EXPECT_TRUE(manager->Gui->getItemAs<TGuiObject>(id)) << toUtf8(id);
    const auto shown = [this](const String& id) { return manager->Gui->getItem(id)->_v == 1; };

    makeProfiles({u"Ann"});
    manager->prepare();
    manager->clicked = nullptr;
    manager->_updateProfiles();
    EXPECT_FALSE(shown(u"RENAME"));
    EXPECT_FALSE(shown(u"DELETE"));

    // A press on the second row selects it.
    manager->names = {u"Bo"};
    manager->goNEW();
    manager->clicked = nullptr;
    plat::headless::setMouse(442, 230);
    plat::headless::pressButton(1);
    mouse->update();
    manager->_updateProfiles();
    EXPECT_EQ(manager->over, row(u"Bo"));
    EXPECT_EQ(manager->clicked, row(u"Bo"));
    EXPECT_TRUE(shown(u"RENAME"));
    EXPECT_TRUE(shown(u"DELETE"));
    plat::headless::releaseButton(1);

    // Bo is the active profile and selected; Ann is neither.
    plat::cls();
    manager->_drawProfiles();
    std::set<std::tuple<int, int, int>> colours;
    for (const auto& call : plat::headless::drawLog())
        colours.insert({call.r, call.g, call.b});
    EXPECT_EQ(colours, (std::set<std::tuple<int, int, int>>{{0xff, 0xe2, 0x7a}, {0xbf, 0xe3, 0xff}}));

    manager->answers = {1};
    manager->goDELETE();
    manager->_updateProfiles();
    EXPECT_TRUE(shown(u"RENAME"));
    EXPECT_FALSE(shown(u"DELETE"));
}

TEST(Teksty, ReadsThePopupLinesAndPrintsTheThird)
{
    const auto lines = spine_test::capturedLines([] { Teksty::setup(); });
    EXPECT_FALSE(popupLine1.empty());
    EXPECT_NE(popupLine1, u"(BEYOND TEXT ARRAY LENGTH!)");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "USUNIECIE : " + toUtf8(popupLine3));
}

} // namespace
