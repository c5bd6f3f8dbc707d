#include "game/options.h"
#include "gui/gui.h"
#include "spine_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using namespace spine_test;
namespace hl = plat::headless;

// Input scripted per presented frame: the step for frame n runs at the n-th
// flip of the dialog and is read by the next frame's update. A dialog that
// overruns its script is closed with Esc so a fault cannot hang the run.
std::map<long long, std::function<void()>> script;
long long scriptStart = 0;

void runScript()
{
    const long long frame = hl::flipCount() - scriptStart;
    if (const auto it = script.find(frame); it != script.end())
        it->second();
    if (frame > 2000)
        hl::pressKey(plat::key::Escape);
}

// The screen behind the dialog.
class Behind : public TEkran {
public:
    void draw() override { drawn = true; }
    bool drawn = false;
};

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        baseDir = home.str();
        fs::create_directories(home.path() / "Data");
        capturedLines([] { options->setup(); });
        ASSERT_TRUE(options->Gui);
        ASSERT_TRUE(options->Gui->findItem(u"ok"));
        script.clear();
        hl::setMouse(0, 0);
    }
    void TearDown() override
    {
        script.clear();
        hl::releaseButton(1);
        hl::releaseKey(plat::key::Escape);
        plat::flushMouse();
        plat::openGraphics(800, 600);
    }

    // A click on the widget's middle at frame `at` (released at the next one).
    void clickAt(long long at, const String& id)
    {
        const auto& d = *options->Gui->getItem(id)->dim;
        const int x = static_cast<int>((d.x1 + d.x2) / 2);
        const int y = static_cast<int>((d.y1 + d.y2) / 2);
        script[at] = [x, y] {
            hl::setMouse(x, y);
            hl::pressButton(1);
        };
        script[at + 1] = [] { hl::releaseButton(1); };
    }
    void escAt(long long at)
    {
        // The real backend also types Esc as a character.
        script[at] = [] {
            hl::pressKey(plat::key::Escape);
            hl::typeChar(plat::key::Escape);
        };
        script[at + 1] = [] { hl::releaseKey(plat::key::Escape); };
    }
    long long run()
    {
        scriptStart = hl::flipCount();
        hl::onFlip(&runScript);
        capturedLines([this] { options->mainLoop(&behind); });
        hl::onFlip(nullptr);
        return hl::flipCount() - scriptStart;
    }
    std::string savedFile() const { return readFile(home.path() / "Data" / "settings.dat"); }

    static std::string settingsText(int full, int music, int sound)
    {
        return "settings {\n\tfullScreen = " + std::to_string(full) + "\n\tmusicVolume = " + std::to_string(music) +
               "\n\tsoundVolume = " + std::to_string(sound) + "\n}\n\n";
    }

    TempDir home;
    SpineGlobals globals;
    Behind behind;
};

TEST_F(OptionsDialogTest, BulbClicksSetExactVolumes)
{
    struct Case {
        int x, y, music, sound;
    };
    // Bulb i is centred on (361 + 18 i, 210) for music and (361 + 18 i, 291) for sound.
    for (const Case c : {Case{379, 210, 1, 4}, Case{487, 214, 7, 4}, Case{541, 291, 3, 10}, Case{433, 288, 3, 4},
                         Case{460, 250, 3, 4}, Case{300, 210, 3, 4}}) {
        options->musicVol = 3;
        options->soundVol = 4;
        globalSnd->musicVol = 0.3f;
        hl::setMouse(c.x, c.y);
        hl::pressButton(1);
        mouse->update();
        capturedLines([] { options->_updateGUIOperations(); });
        hl::releaseButton(1);
        EXPECT_EQ(options->musicVol, c.music) << c.x << "," << c.y;
        EXPECT_EQ(options->soundVol, c.sound) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(globalSnd->musicVol, static_cast<float>(options->musicVol) / 10.f);
    }
    // Hovering without a press changes nothing.
    hl::setMouse(541, 210);
    mouse->update();
    options->_updateGUIOperations();
    EXPECT_EQ(options->musicVol, 3);
}

TEST_F(OptionsDialogTest, BulbRowsShowTheVolumes)
{
    options->musicVol = 12; // out of range from the file: every bulb lit
    options->soundVol = 0;
    hl::clearDrawLog();
    options->_drawBars();
    int lit = 0;
    int dark = 0;
    for (const auto& d : hl::drawLog()) {
        if (d.image == options->bulb[1].get())
            ++lit;
        else if (d.image == options->bulb[0].get())
            ++dark;
    }
    EXPECT_EQ(lit, 10);
    EXPECT_EQ(dark, 10);
}

TEST_F(OptionsDialogTest, PlusAndMinusClampAndEscClosesAndSaves)
{
    options->fullScreen = 0;
    options->musicVol = 9;
    options->soundVol = 1;
    clickAt(30, u"plus1");
    clickAt(40, u"plus1");
    clickAt(50, u"minus2");
    clickAt(60, u"minus2");
    escAt(70);
    const long long frames = run();
    EXPECT_LT(frames, 2000) << "Esc closed the dialog";
    EXPECT_EQ(options->musicVol, 10);
    EXPECT_EQ(options->soundVol, 0);
    EXPECT_FLOAT_EQ(globalSnd->musicVol, 1.f);
    EXPECT_EQ(options->alpha, 0.f);
    EXPECT_TRUE(behind.drawn);
    EXPECT_EQ(savedFile(), settingsText(0, 10, 0));
    EXPECT_EQ(plat::getChar(), 0); // the Esc is not left for the next name entry
}

TEST_F(OptionsDialogTest, OkClosesAndSaves)
{
    options->fullScreen = 0;
    options->musicVol = 2;
    options->soundVol = 2;
    clickAt(30, u"minus1");
    clickAt(40, u"ok");
    EXPECT_LT(run(), 2000);
    EXPECT_EQ(savedFile(), settingsText(0, 1, 2));
}

TEST_F(OptionsDialogTest, TheToggleShowsTheModeAndSwitchingReopensTheWindow)
{
    plat::openGraphics(640, 480);
    options->fullScreen = 1;
    clickAt(30, u"on");
    escAt(40);
    run();
    EXPECT_EQ(options->fullScreen, 0);
    EXPECT_EQ(plat::graphicsWidth(), 800); // reopened at the game's size
    EXPECT_EQ(plat::graphicsHeight(), 600);
    EXPECT_EQ(options->Gui->getItem(u"on")->_v, 0);
    EXPECT_EQ(options->Gui->getItem(u"off")->_a, 1);
    EXPECT_EQ(savedFile(), settingsText(0, 5, 5));

    clickAt(30, u"off");
    escAt(40);
    run();
    EXPECT_EQ(options->fullScreen, 1);
    EXPECT_EQ(options->Gui->getItem(u"on")->_a, 1);
    EXPECT_EQ(options->Gui->getItem(u"off")->_v, 0);
}

} // namespace
