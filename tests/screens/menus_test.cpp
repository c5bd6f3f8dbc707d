// The main menu and its small dialogs, run in the headless backend with
// scripted input: one step of the script runs at every flip.
#include "core/frame_timer.h"
#include "game/profile_manager.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/mouse.h"
#include "gui/text.h"
#include "match3/level.h"
#include "platform/platform.h"
#include "screens/delete_profile.h"
#include "screens/enter_text.h"
#include "screens/main_menu.h"
#include "screens/pick_mode.h"
#include "screens/pop_up.h"
#include "tree/catalog.h"
#include "tree/tree_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace {

namespace hl = plat::headless;

// Tests usually capture their locals here by reference, so the function is good only while the
// test body runs. TearDown drops it.
std::function<void(long long frame)> script;
// Flip count taken by play(). Frame numbers are counted from it, so a second script in the same
// test starts over.
long long scriptStart = 0;

// Hooked to every flip by SetUp. The check matters because a flip can come before play() has set a
// script, and calling an empty std::function throws.
void runScript()
{
    if (script)
        script(hl::flipCount() - scriptStart);
}

// Stands in for the profile manager: records saves and, on the first-start
// request, makes the profile it was given active.
class FakeProfileManager : public TProfileManager {
public:
    int saves = 0;
    int creations = 0;
    // Left null, the first-start request leaves the menu without a profile.
    ProfilePtr toCreate;

    void save() override { ++saves; }
    // Finishes at once instead of opening an entry dialog, so a menu test needs no script for
    // typing a name.
    void createNewProfile() override
    {
        ++creations;
        profile = toCreate;
    }
    String mainLoop() override { return String(); }
};

class MenusTest : public ::testing::Test {
protected:
    // Builds the globals the dialogs work with: graphics and clock first, then the timer and the
    // mouse, then the dialogs. The flip hook comes last, when all of them exist.
    void SetUp() override
    {
        plat::openGraphics(800, 600, 0, 60);
        // One sixtieth of a second, about 16.7 ms, to agree with the 60 FPS given to the timer.
        // Frame 30 of a script is thus about half a second in.
        hl::setAutoAdvance(1000.0 / 60.0);
        hl::setClock(100000);
        frameTimer = std::make_shared<TDeltaTime>();
        frameTimer->SetFPS(60.f);
        updateFrameDelta(); // the first frame of a test is not a long one
        manager = std::make_shared<FakeProfileManager>();
        profileManager = manager;
        // The tree screen is a global other tests may have filled. It is put aside so the menu
        // starts without one, and TearDown puts it back.
        savedTree = treeScreen;
        treeScreen.reset();
        mouse = std::make_shared<TMouse>();
        // Let go of held buttons and keys before flushing, so that nothing an earlier test left
        // down reaches this one.
        release();
        plat::flushKeys();
        plat::flushMouse();
        // getChar() gives 0 once the queue is empty, so this drains typed characters, which are
        // queued apart from key presses.
        while (plat::getChar() != 0) {
        }
        mainMenu = std::make_shared<TMainMenu>();
        mainMenu->setup();
        pickMode = std::make_shared<TPickMode>();
        pickMode->setup();
        enterText = std::make_shared<TEnterText>();
        enterText->setup();
        deleteProfile = std::make_shared<TDeleteProfile>();
        deleteProfile->setup();
        popUp = std::make_shared<TPopUp>();
        popUp->setup();
        hl::onFlip(&runScript);
    }
    void TearDown() override
    {
        // The hook goes first: a flip during the rest of the teardown must not run a script whose
        // captured locals are gone.
        hl::onFlip(nullptr);
        script = nullptr;
        release();
        plat::flushKeys();
        while (plat::getChar() != 0) {
        }
        mainMenu.reset();
        pickMode.reset();
        enterText.reset();
        deleteProfile.reset();
        popUp.reset();
        profileManager.reset();
        treeScreen = savedTree;
        mouse.reset();
        frameTimer.reset();
        // Some tests set this global by hand, so it must not carry over into the next one.
        frameDelta = 0;
    }
    // Covers exactly the button and the two keys that scripts in this file press. A script that
    // presses another key must add it here.
    static void release()
    {
        hl::releaseButton(1);
        hl::releaseKey(plat::key::Enter);
        hl::releaseKey(plat::key::Escape);
    }
    // Call this before the dialog's loop: the loop blocks until the dialog ends, so its input has
    // to be arranged beforehand.
    void play(std::function<void(long long)> steps)
    {
        script = std::move(steps);
        scriptStart = hl::flipCount();
    }
    // A click at (x, y) in this frame; released in the next.
    static void clickAt(int x, int y)
    {
        // The pointer is moved before the press, so the press already lands on the target. The
        // script itself must release the button.
        hl::setMouse(x, y);
        hl::pressButton(1);
    }
    // Fills the character queue only. Control characters work as editing keys: \r is Enter, \b
    // Backspace and \x1b Esc, with no pressKey() involved.
    static void type(const std::u16string& text)
    {
        for (const char16_t ch : text)
            hl::typeChar(ch);
    }
    // The fixture's manager and the global profileManager are one object, so the menu sees this
    // profile at once. The caller may go on changing the returned one.
    ProfilePtr activeProfile()
    {
        auto p = std::make_shared<TProfile>();
        p->name = u"Ann";
        manager->profile = p;
        return p;
    }

    std::shared_ptr<FakeProfileManager> manager;
    std::shared_ptr<TTreeScreen> savedTree;
};

struct EntryCase {
    const char* what;
    // Has to end with \r or \x1b, otherwise the entry never closes and the test hangs.
    std::u16string typed;
    // 1 hides the cancel button and 0 shows it.
    int hideCancel;
    // The accepted name, or "//" when the entry was cancelled.
    String result;
};

// Found by GoogleTest through the argument's namespace, so a failing case is listed by its label
// and not as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << c.what;
}

class EnterTextTest : public MenusTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EnterTextTest, TypesLettersAndDigitsOnly)
{
    const EntryCase& c = GetParam();
    // Typed while the dialog still fades in: they wait in the queue.
    play([&](long long frame) {
        if (frame == 1)
            type(c.typed);
    });
    EXPECT_EQ(enterText->mainloop(mainMenu.get(), u"title", u"", c.hideCancel), c.result) << c.what;
    EXPECT_EQ(enterText->Gui->getItem(u"cancel")->_a, c.hideCancel ? 0 : 1);
}

// Traced: "a ,b1" loses the blank and the comma and gives "ab1". Of a to m, thirteen letters, the
// twelfth, l, is the last kept. A backspace on nothing is harmless, then x, y, backspace, z leaves
// "xz". Two Enters on an empty entry are ignored before "q" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnterTextTest,
    ::testing::Values(EntryCase{"blank and comma add nothing", u"a ,b1\r", 1, u"ab1"},
                      EntryCase{"a thirteenth letter is dropped", u"abcdefghijklm\r", 1, u"abcdefghijkl"},
                      EntryCase{"backspace on empty, then editing", u"\bxy\bz\r", 0, u"xz"},
                      EntryCase{"enter on an empty entry does nothing", u"\r\rq\r", 1, u"q"},
                      EntryCase{"escape cancels with the cancel button hidden", u"abc\x1b", 1, u"//"}));

TEST_F(MenusTest, EnterTextOkButtonOnlyWithAName)
{
    // Stays -1 if the script never gets to frame 30, so a dialog that closes early fails the check
    // too.
    int inactiveWhileEmpty = -1;
    play([&](long long frame) {
        if (frame == 30)
            inactiveWhileEmpty = enterText->Gui->getItem(u"ok")->_a == 0 ? 1 : 0;
        if (frame == 31)
            type(u"k");
        // A click and not Enter, so the button itself must have become active. Three frames after
        // the letter give the dialog time to notice it.
        if (frame == 34)
            clickAt(405, 310);
        if (frame == 35)
            hl::releaseButton(1);
    });
    EXPECT_EQ(enterText->mainloop(mainMenu.get(), u"", u"", 1), u"k");
    EXPECT_EQ(inactiveWhileEmpty, 1);
}

// What was typed before the entry opened (the Esc that closed another dialog)
// is not for it, and what is left when it closes is not for the next one.
TEST_F(MenusTest, EnterTextStartsAndEndsWithAnEmptyQueue)
{
    // If these were kept, the Esc would cancel the entry and return "//".
    type(u"zz\x1b");
    play([&](long long frame) {
        // The \r closes the entry with "xyz" still queued behind it. Those three must be gone
        // afterwards.
        if (frame == 1)
            type(u"Ann\rxyz");
    });
    EXPECT_EQ(enterText->mainloop(mainMenu.get(), u"", u"", 1), u"Ann");
    EXPECT_EQ(plat::getChar(), 0);
}

// A name the check refuses keeps the entry open with the message under it;
// the message goes when the name is edited.
TEST_F(MenusTest, EnterTextShowsWhyANameIsRefused)
{
    std::vector<String> checked;
    // A non-empty answer refuses the name and is the message to show. An empty one accepts it.
    const auto check = [&](const String& name) {
        checked.push_back(name);
        return name == u"Ann" ? String(u"taken") : String();
    };
    bool drawnWhileRefused = false;
    String noticeAfterEdit = u"?";
    play([&](long long frame) {
        if (frame == 1)
            type(u"Ann\r");
        // Looks for the message among the recorded text draws, which proves that it is painted and
        // not merely stored.
        if (frame == 40) {
            for (const auto& call : hl::drawLog())
                drawnWhileRefused = drawnWhileRefused || (call.kind == hl::DrawCall::TextDraw && call.text == u"taken");
            // Backspace takes the last n off "Ann" and x makes it "Anx", a name the check accepts.
            type(u"\bx");
        }
        // The notice is read before Enter is typed, so it was the edit that cleared it and not a
        // second check.
        if (frame == 50) {
            noticeAfterEdit = enterText->notice;
            type(u"\r");
        }
    });
    EXPECT_EQ(enterText->mainloop(mainMenu.get(), u"", u"", 1, check), u"Anx");
    // Two calls for two Enters: editing alone does not run the check.
    EXPECT_EQ(checked, (std::vector<String>{u"Ann", u"Anx"}));
    EXPECT_TRUE(drawnWhileRefused);
    EXPECT_EQ(noticeAfterEdit, u"");
}

// Letters typed while the profile list was shown do not end up in the name
// RENAME starts from, and RENAME's entry can be cancelled like NEW's.
TEST_F(MenusTest, RenameStartsFromTheRowsNameAndCanBeCancelled)
{
    auto row = std::make_shared<TProfileData>();
    row->name = u"Ann";
    // goRENAME() works on the clicked row, and the fake does not override it, so the real code
    // runs here.
    manager->_profilesList = {row};
    manager->clicked = row;
    // Queued before the entry opens. If they leaked in, the accepted name would no longer be
    // "Ann".
    type(u"xyz");
    int cancelShown = -1;
    play([&](long long frame) {
        if (frame == 40) {
            cancelShown = enterText->Gui->getItem(u"cancel")->_v;
            type(u"\r");
        }
    });
    manager->goRENAME();
    EXPECT_EQ(row->name, u"Ann");
    EXPECT_EQ(cancelShown, 1);
}

TEST_F(MenusTest, PickModeEnterIsRelaxedAndNoIsNormal)
{
    play([](long long frame) {
        if (frame == 2)
            hl::pressKey(plat::key::Enter);
    });
    EXPECT_EQ(pickMode->mainLoop(), 1);
    // Enter must be up before the picker runs again, or the held key could answer the second
    // question as well.
    hl::releaseKey(plat::key::Enter);
    play([](long long frame) {
        if (frame == 2)
            clickAt(495, 372);
    });
    EXPECT_EQ(pickMode->mainLoop(), 0);
}

TEST_F(MenusTest, DeleteProfileIgnoresClicksWhileFadingIn)
{
    play([](long long frame) {
        // If this click counted, the dialog would return 1. The Esc at frame 30 makes it return 0.
        if (frame == 2)
            clickAt(330, 362); // "OK" while still fading in
        if (frame == 3)
            hl::releaseButton(1);
        if (frame == 30)
            hl::pressKey(plat::key::Escape);
    });
    EXPECT_EQ(deleteProfile->mainLoop(), 0);
    EXPECT_EQ(deleteProfile->alpha, 0);
    play([](long long frame) {
        // The same point as before, now after the fade, gives 1. So the first click was ignored
        // for its timing and not because it missed.
        if (frame == 30)
            clickAt(330, 362);
    });
    EXPECT_EQ(deleteProfile->mainLoop(), 1);
}

TEST_F(MenusTest, PopUpGrowsWithItsTextAndAnswers)
{
    play([](long long frame) {
        if (frame == 1)
            hl::pressKey(plat::key::Escape);
    });
    EXPECT_EQ(popUpOk(u"One line", mainMenu.get()), 0);
    EXPECT_EQ(popUp->gui->getItem(u"no")->_v, 0);
    // Copied now, because the next pop-up moves the same button.
    const float shortY = popUp->gui->getItem(u"yes")->dim->y;
    hl::releaseKey(plat::key::Escape);
    play([](long long frame) {
        if (frame == 1)
            hl::pressKey(plat::key::Enter);
    });
    EXPECT_EQ(popUpYesNo(u"A much longer message that has to wrap over several lines of the box", mainMenu.get()), 1);
    EXPECT_EQ(popUp->gui->getItem(u"no")->_a, 1);
    const int h = popUp->gui->getItemAs<TText>(u"t1")->countH();
    // The button sits 220 below the measured text height: text 80 high puts it at 300.
    EXPECT_EQ(popUp->gui->getItem(u"yes")->dim->y, static_cast<float>(h + 220));
    EXPECT_GT(popUp->gui->getItem(u"yes")->dim->y, shortY);
}

TEST_F(MenusTest, MainMenuEscapeSavesAndEnds)
{
    activeProfile();
    play([](long long frame) {
        if (frame == 5)
            hl::pressKey(plat::key::Escape);
    });
    EXPECT_EQ(mainMenu->mainLoop(), u"END");
    EXPECT_EQ(manager->saves, 1);
    EXPECT_EQ(mainMenu->fade, 1);
}

TEST_F(MenusTest, MainMenuNewQuestAsksTheMode)
{
    auto profile = activeProfile();
    play([](long long frame) {
        // About 1.8 s in. Earlier the buttons are still moving and inactive.
        if (frame == 110)
            clickAt(157, 262); // "PLAYQUEST" once the buttons have slid in
        if (frame == 111)
            hl::releaseButton(1);
        // Answers the mode picker that the click opened. Enter means mode 1 there.
        if (frame == 114)
            hl::pressKey(plat::key::Enter);
    });
    // The picked mode is also reported on standard output, which is captured to check it.
    testing::internal::CaptureStdout();
    const String result = mainMenu->mainLoop();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, u"NEW-QUEST");
    EXPECT_NE(out.find("PICKED MODE : 1\n"), std::string::npos);
    EXPECT_EQ(profile->mode, 1);
    EXPECT_EQ(mainMenu->Gui->getItemAs<TButton>(u"manager")->_txt, mainMenu->txtHello[0] + u"Ann" + mainMenu->txtHello[1]);
}

TEST_F(MenusTest, MainMenuResumesAKeptBoard)
{
    auto profile = activeProfile();
    // A board kept in the profile is what turns the same click into a resume. No mode is asked, so
    // the report must be missing from the output.
    profile->questLevel = std::make_shared<TLevel>();
    play([](long long frame) {
        if (frame == 110)
            clickAt(157, 262);
    });
    testing::internal::CaptureStdout();
    EXPECT_EQ(mainMenu->mainLoop(), u"RESUME-QUEST");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("PICKED MODE"), std::string::npos);
}

TEST_F(MenusTest, MainMenuWithoutProfileAsksForOneOnceSlidIn)
{
    manager->toCreate = std::make_shared<TProfile>();
    int inactive = -1;
    int creationsDuringSlide = -1;
    play([&](long long frame) {
        // In the middle of the slide: the button is still off and the profile has not been asked
        // for yet.
        if (frame == 50) {
            inactive = mainMenu->Gui->getItem(u"playQuest")->_a == 0 ? 1 : 0;
            creationsDuringSlide = manager->creations;
        }
        // Late enough for the slide to end and the request to be made. The count of 1 at the end
        // shows it is not repeated in later frames.
        if (frame == 120)
            hl::pressKey(plat::key::Escape);
    });
    EXPECT_EQ(mainMenu->mainLoop(), u"END");
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(creationsDuringSlide, 0);
    EXPECT_EQ(manager->creations, 1);
}

TEST_F(MenusTest, MainMenuStarsArePacedByTheClock)
{
    mainMenu->prepare();
    // With no frame time passing the stars do not age, so the count shows only how many were
    // added.
    frameDelta = 0;
    hl::setClock(200000);
    mainMenu->partTime = 0;
    mainMenu->_updateAnims();
    const size_t first = mainMenu->starParticles->size();
    EXPECT_EQ(first, 6u);
    mainMenu->_updateAnims(); // the same millisecond: no new stars
    EXPECT_EQ(mainMenu->starParticles->size(), first);
    // Just over the 30 ms between emissions, so a second batch of six makes 12.
    hl::advanceClock(31);
    mainMenu->_updateAnims();
    EXPECT_EQ(mainMenu->starParticles->size(), 12u);
}

TEST_F(MenusTest, MainMenuStarsLevelOffAtAnyFrameRate)
{
    // A star lives 1 / 0.03 frame units (0.56 s) whatever the frame rate, and
    // six come every 30 ms at most: never more than 20 emissions' worth alive.
    mainMenu->prepare();
    // At 20 fps a frame lasts 50 ms, longer than the 30 ms interval, so fewer stars are alive than
    // at 60 fps. The two limits have to fit both.
    for (const int fps : {60, 35, 20}) {
        mainMenu->starParticles->clear();
        mainMenu->partTime = 0;
        hl::setClock(300000);
        // Takes in the clock jump to 300000, so the first measured frame is not a long one.
        updateFrameDelta();
        size_t low = SIZE_MAX, high = 0;
        for (int frame = 1; frame <= 50 * fps; ++frame) {
            // Computed from the start each time, so rounding does not add up: at 35 fps frame 1 is
            // at 28 ms, yet frame 35 is at exactly 1000.
            hl::setClock(300000 + frame * 1000 / fps);
            updateFrameDelta();
            mainMenu->_updateAnims();
            // The first second is skipped. It is longer than a star's life, so the number has
            // levelled off by then.
            if (frame >= fps) {
                low = std::min(low, mainMenu->starParticles->size());
                high = std::max(high, mainMenu->starParticles->size());
            }
        }
        EXPECT_LE(high, 120u) << fps << " fps";
        EXPECT_GE(low, 30u) << fps << " fps";
    }
}

TEST_F(MenusTest, MainMenuSlidesItsWidgetsIntoPlace)
{
    activeProfile();
    mainMenu->prepare();
    // Set by hand instead of by the clock: a hundred steps of one frame unit each.
    frameDelta = 1;
    for (int i = 0; i < 100; ++i)
        mainMenu->_updateAnims();
    // Exactly 1, although steps go on after the slide is over: progress stops at the end.
    EXPECT_EQ(mainMenu->lPer, 1);
    // The positions and opacities below are read after this call, once the finished slide has been
    // applied to the widgets.
    mainMenu->_updateGuiAlpha();
    EXPECT_EQ(mainMenu->Gui->getItem(u"settings")->dim->x, 157);
    EXPECT_EQ(mainMenu->Gui->getItem(u"manager")->dim->y, 575);
    EXPECT_EQ(mainMenu->Gui->getItem(u"manager")->_a, 1);
    EXPECT_EQ(mainMenu->Gui->getItem(u"pasek")->dim->y, 558);
    EXPECT_EQ(mainMenu->Gui->getItem(u"tlo")->dim->x, 48);
    EXPECT_FLOAT_EQ(mainMenu->Gui->getItem(u"tlo")->_alpha, 0.65f);
}

// The dearest decoration, the tree-top star, hangs at the top of the tree
// the menu shows; the title picture must leave it in view.
TEST_F(MenusTest, TitleLeavesTheTreeTopStarInView)
{
    auto tree = std::make_shared<TTreeScreen>();
    tree->setup();
    ElementData star;
    for (const auto& category : tree->kategorie)
        for (const auto& product : category->produkty)
            if (product->isStar())
                star = product;
    // An assertion, because the pictures are measured below and a missing star would be
    // dereferenced.
    ASSERT_TRUE(star && star->gfx && mainMenu->logo);
    mainMenu->prepare();
    // The hot spot of the picture hangs on the tree top, so its corner is that point less hx and
    // hy.
    const float starLeft = static_cast<float>(tree->czubekX - star->hx);
    const float starTop = static_cast<float>(tree->czubekY - star->hy);
    const float starRight = starLeft + static_cast<float>(plat::imageWidth(star->gfx));
    const float starBottom = starTop + static_cast<float>(plat::imageHeight(star->gfx));
    const float halfW = static_cast<float>(plat::imageWidth(mainMenu->logo)) / 2.f;
    const float halfH = static_cast<float>(plat::imageHeight(mainMenu->logo)) / 2.f;
    // Two rectangles are apart when a gap, or a shared edge, separates them on at least one axis.
    // The title is placed by its centre, hence the half sizes.
    const bool apart = mainMenu->x2 + halfW <= starLeft || mainMenu->x2 - halfW >= starRight ||
                       mainMenu->y2 + halfH <= starTop || mainMenu->y2 - halfH >= starBottom;
    EXPECT_TRUE(apart) << "title " << mainMenu->x2 - halfW << ".." << mainMenu->x2 + halfW << " x "
                       << mainMenu->y2 - halfH << ".." << mainMenu->y2 + halfH << ", star " << starLeft << ".."
                       << starRight << " x " << starTop << ".." << starBottom;
    // Nor do the stars the title sheds fall over it: they start within its width.
    EXPECT_LE(mainMenu->x2 + halfW, starLeft);
}

} // namespace
