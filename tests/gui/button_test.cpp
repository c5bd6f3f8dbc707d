/*
 * Builds image, animated and text buttons, from layout entries or with the create functions, and
 * checks their fields and what they draw. Input is scripted: pointAt and pressButton set the fake
 * mouse, step lets the mouse object read it and then updates the button, and drawsOf or
 * framesDrawn logs one drawing pass. Ramps such as scale and alpha advance with frameDelta, which
 * the fixture sets to 1, while holding a button and playing an animation depend on the fake clock.
 * A test must therefore move the right one of the two, and must step after changing input before
 * it looks at the result.
 */
#include "gui/button.h"
#include "gui/vex_font.h"
#include "gui_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace guitest;

using Draw = plat::headless::DrawCall;

class ButtonTest : public GuiFixture {
protected:
    // Uses the list factory, so keys and values go in as a layout would give them. The id is fixed
    // to b; a gui is passed where FONT has to be looked up by name.
    ButtonPtr fromEntries(const LayoutEntries& entries, TGui* gui = nullptr)
    {
        return TButton::CreateFromList(u"b", entries, gui);
    }
    std::vector<Draw> drawsOf(TButton& b) const
    {
        // The log is shared by everything drawn, so it is emptied first and the result holds this
        // one pass only. The calls are copied out, which lets a test draw again and still compare
        // the earlier result.
        hl::clearDrawLog();
        b.draw(0, 0);
        std::vector<Draw> out;
        for (const Draw& d : hl::drawLog()) {
            out.push_back(d);
        }
        return out;
    }
    std::vector<int> framesDrawn(TButton& b) const
    {
        // Draws the button anew and keeps the frame number of the image calls, in drawing order.
        // An empty result means that no image was drawn, not that nothing at all was.
        std::vector<int> frames;
        for (const Draw& d : drawsOf(b)) {
            if (d.kind == Draw::ImageDraw) {
                frames.push_back(d.frame);
            }
        }
        return frames;
    }
};

// ---------------------------------------------------------------- declaration keys

TEST_F(ButtonTest, DeclarationKeys)
{
    // Keys match in whatever case they are written, and so does the value TrUe. Of two TXT entries
    // the later one wins, OUTLINE = NONE leaves a null outline, and the unknown key must not stop
    // the button from being created.
    auto b = fromEntries({{u"typ", u"TEXT_BUTTON"},
                          {u"Position", u"10  20"},
                          {u"RGB", u"1 2 3"},
                          {u"OUTLINE", u"NONE"},
                          {u"VISIBLE", u"false"},
                          {u"ACTIVE", u"TrUe"},
                          {u"TXT", u"first"},
                          {u"TXT", u"second"},
                          {u"UNKNOWN", u"ignored"}});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->_typ, TEXT_BUTTON);
    EXPECT_EQ(b->_class, GUI_CLASS_BUTTON);
    EXPECT_EQ(b->dim->x, 10.f);
    EXPECT_EQ(b->dim->y, 0.f); // the empty piece between the two blanks
    ASSERT_TRUE(b->rgb);
    EXPECT_EQ(b->rgb->b, 3);
    EXPECT_FALSE(b->outLine);
    EXPECT_EQ(b->_v, 0);
    EXPECT_EQ(b->_a, 1);
    EXPECT_EQ(b->_txt, u"second");
}

TEST_F(ButtonTest, ColourDefaultsAndNoColour)
{
    struct Case {
        const char16_t* typ;
        const char16_t* rgb;
        bool hasColour;
    } cases[] = {{u"TEXT_BUTTON", u"-1 0 0", true}, // no colour becomes white
                 {u"TEXT_SPEC_BUTTON1", u"-1 0 0", false},
                 {u"TEXT_BUTTON", u"7", true}};
    // A red part of -1 stands for no colour: the plain text button turns that into white, the
    // other kind keeps a null rgb. A colour with one number, as in "7", still counts as a colour.
    // POSITION with one number gives x and leaves y at 0.
    for (const Case& c : cases) {
        auto b = fromEntries({{u"TYP", c.typ}, {u"RGB", c.rgb}, {u"POSITION", u"7"}});
        ASSERT_TRUE(b);
        EXPECT_EQ(static_cast<bool>(b->rgb), c.hasColour) << toUtf8(c.typ);
        EXPECT_EQ(b->dim->x, 7.f);
        EXPECT_EQ(b->dim->y, 0.f);
    }
    // The parts after -1 are dropped: white gives 3 * 255 = 765, where keeping the two fives would
    // not.
    auto white = fromEntries({{u"TYP", u"TEXT_BUTTON"}, {u"RGB", u"-1 5 5"}});
    EXPECT_EQ(white->rgb->r + white->rgb->g + white->rgb->b, 3 * 255);
    // The missing third number of "4 5" reads as 0. Leaving OUTLINE out is different from NONE:
    // the button then gets an outline of its own, with green 255.
    auto outlined = fromEntries({{u"TYP", u"TEXT_BUTTON"}, {u"OUTLINE", u"4 5"}});
    ASSERT_TRUE(outlined->outLine);
    EXPECT_EQ(outlined->outLine->r, 4);
    EXPECT_EQ(outlined->outLine->b, 0);
    EXPECT_EQ(fromEntries({{u"TYP", u"TEXT_BUTTON"}})->outLine->g, 255);
}

TEST_F(ButtonTest, FontsAndCaptionReferences)
{
    TGui gui;
    auto font = std::make_shared<TVEXFont>();
    font->_id = u"Big";
    font->_font = plat::loadImageFont(u"no-such-font.ttf", 12); // null: the default font stands in
    gui._fonts.push_back(font);
    ButtonPtr found;
    // The entry asks for BIG and the list holds Big, so ids are compared without regard to case.
    // The empty output is the proof that the lookup succeeded, because a name that is not in the
    // list prints a notice, as small does below.
    std::string out = capture([&] { found = fromEntries({{u"TYP", u"TEXT_BUTTON"}, {u"FONT", u"BIG"}}, &gui); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(found->_font, font->_font);
    out = capture([&] { fromEntries({{u"TYP", u"TEXT_BUTTON"}, {u"FONT", u"small"}}, &gui); });
    EXPECT_EQ(out, notice("Nie znaleziono czcionki : small"));

    write(u"captions.txt", u"one\ntwo\n");
    // The caption file is named without a folder, so the current folder has to be the one it was
    // written to. In [file|n] the lines count from 1, so 2 gives "two". A number past the end
    // gives a fixed text instead of failing, and a lone bracket is kept as an ordinary caption.
    plat::changeDir(dir);
    EXPECT_EQ(fromEntries({{u"TYP", u"TEXT_BUTTON"}, {u"TXT", u"[captions.txt|2]"}})->_txt, u"two");
    EXPECT_EQ(fromEntries({{u"TYP", u"TEXT_BUTTON"}, {u"TXT", u"["}})->_txt, u"[");
    EXPECT_EQ(fromEntries({{u"TYP", u"TEXT_BUTTON"}, {u"TXT", u"[captions.txt|9]"}})->_txt,
              u"(BEYOND TEXT ARRAY LENGTH!)");
}

TEST_F(ButtonTest, MissingImageGivesANoticeAndAButtonThatDrawsNothing)
{
    // From inside the temporary folder gone.png cannot be found by chance. Each kind has to print
    // one notice and still return a button, and both drawing and updating must then cope with the
    // missing image.
    plat::changeDir(dir);
    struct Case {
        const char16_t* typ;
    } cases[] = {{u"SIMPLE_BUTTON"}, {u"BLEND_BUTTON"}, {u"FSTEP_BUTTON"}, {u"FSTEP_BLEND_BUTTON"}};
    for (const Case& c : cases) {
        ButtonPtr b;
        const std::string out = capture([&] { b = fromEntries({{u"TYP", c.typ}, {u"GFX", u"gone.png"}}); });
        EXPECT_EQ(out, notice("Couldn't load button image: gone.png")) << toUtf8(c.typ);
        ASSERT_TRUE(b);
        EXPECT_TRUE(framesDrawn(*b).empty());
        step(*b);
    }
}

// ---------------------------------------------------------------- image kinds

TEST_F(ButtonTest, SimpleButtonSwellsAndCollapsesOnClick)
{
    // The position is the centre of the image: 100 - 40 / 2 = 80 for the left edge and 100 - 20 /
    // 2 = 90 for the top. Under the mouse the scale then climbs by 0.05 a frame, from 1.0 to 1.1
    // in two steps.
    auto b = createSimpleButton(u"play", image(u"play.png", 40, 20), 100, 100);
    EXPECT_EQ(b->dim->x1, 80.f);
    EXPECT_EQ(b->dim->y1, 90.f);
    EXPECT_EQ(b->dim->w, 40.f);
    pointAt(100, 100);
    step(*b);
    step(*b);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.1f);
    hl::pressButton(1);
    step(*b);
    EXPECT_EQ(b->_clicked, 1);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.05f); // back to 1.0, then one ramp step
    hl::releaseButton(1);
    step(*b);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.1f);
    // Leaving does not snap the scale back. It goes down by the same 0.05 a frame, so one step
    // after 1.1 it stands at 1.05, and that value must reach the draw call.
    pointAt(0, 0);
    step(*b);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.05f);

    const auto draws = drawsOf(*b);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].scaleX, 1.05f);
    EXPECT_EQ(draws[0].frame, 0);
}

TEST_F(ButtonTest, BlendHighlightFadesInAtWzrPlusTheCommonRamp)
{
    // A last argument of 0 means that the frames lie side by side, so 60 pixels make two frames of
    // 30 and the left edge is 100 - 15 = 85. With 1, as for the stacked image below, the height is
    // divided instead: 40 / 2 = 20.
    auto b = createBlendButton(u"b", image(u"blend.png", 60, 20), 100, 100, 0);
    EXPECT_EQ(plat::imageFrames(b->_image), 2);
    EXPECT_EQ(b->dim->w, 30.f);
    EXPECT_EQ(b->dim->x1, 85.f);
    EXPECT_EQ(b->_buttonAlpha, 0.f);
    pointAt(100, 100);
    step(*b);
    EXPECT_FLOAT_EQ(b->_buttonAlpha, 0.08f);
    step(*b);
    EXPECT_FLOAT_EQ(b->_buttonAlpha, 0.16f);
    // The plain frame is drawn first and fully opaque, and the highlight goes over it at the
    // current alpha. In the other order the plain frame would hide the highlight.
    const auto draws = drawsOf(*b);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].frame, 0);
    EXPECT_FLOAT_EQ(draws[0].alpha, 1.f);
    EXPECT_EQ(draws[1].frame, 1);
    EXPECT_FLOAT_EQ(draws[1].alpha, 0.16f);

    auto stacked = createBlendButton(u"s", image(u"stacked.png", 30, 40), 0, 0, 1);
    EXPECT_EQ(stacked->dim->w, 30.f);
    EXPECT_EQ(stacked->dim->h, 20.f);
}

TEST_F(ButtonTest, FourStepFrames)
{
    auto b = createFStepButton(u"b", image(u"four.png", 80, 10), 50, 50, 0);
    EXPECT_EQ(b->dim->w, 20.f);
    // Frames 0 to 3 are normal, over, pressed or held, and inactive. The last two rows show that
    // being inactive outweighs the mouse position.
    struct Case {
        const char* what;
        int x, active;
        bool press, hold;
        int frame;
    } cases[] = {{"normal", 0, 1, false, false, 0},   {"over", 50, 1, false, false, 1},
                 {"pressed", 50, 1, true, false, 2},  {"held", 50, 1, false, true, 2},
                 {"inactive", 0, 0, false, false, 3}, {"inactive under the mouse", 50, 0, false, false, 3}};
    for (const Case& c : cases) {
        // One button serves every case, so the old press is released and stepped through, and
        // _holded is cleared by hand. This has to come before the new position and _a are set, or
        // the last case would leak into the next.
        hl::releaseButton(1);
        step(*b); // forget the last case's press
        b->_holded = 0;
        b->_a = c.active;
        pointAt(c.x, 50);
        if (c.press || c.hold) {
            hl::pressButton(1);
        }
        if (c.hold) {
            // Holding takes two updates: this one receives the press, and the one after the loop's
            // clock jump of 200 ms finds the button still down. A plain press goes through that
            // later update alone.
            step(*b);
            hl::advanceClock(200);
        }
        step(*b);
        EXPECT_EQ(framesDrawn(*b), std::vector<int>{c.frame}) << c.what;
    }
}

TEST_F(ButtonTest, FourStepBlendCrossFadesEachChange)
{
    auto b = createFStepBlendButton(u"b", image(u"four.png", 80, 10), 50, 50, 0);
    // A value of 1 means that no fade is under way. When the mouse arrives, the old frame 0 and
    // the new frame 1 are remembered and the fade restarts from 0 within the same update, so 0.05
    // is already there after one step.
    EXPECT_EQ(b->_newAlpha, 1.f);
    pointAt(50, 50);
    step(*b);
    EXPECT_EQ(b->_old4StepB, 0.f);
    EXPECT_EQ(b->_new4StepB, 1.f);
    EXPECT_FLOAT_EQ(b->_newAlpha, 0.05f);
    step(*b);
    EXPECT_FLOAT_EQ(b->_newAlpha, 0.1f);
    // The old frame stays fully opaque underneath while the new one fades in above it, so the
    // background does not show through in the middle of a change.
    const auto draws = drawsOf(*b);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].frame, 0);
    EXPECT_FLOAT_EQ(draws[0].alpha, 1.f);
    EXPECT_EQ(draws[1].frame, 1);
    EXPECT_FLOAT_EQ(draws[1].alpha, 0.1f);
    // One slow frame would add 100 * 0.05 = 5, so the ramp has to stop at 1. The next test gets
    // frameDelta 1 again from SetUp.
    frameDelta = 100;
    step(*b);
    EXPECT_EQ(b->_newAlpha, 1.f);
}

// ---------------------------------------------------------------- animated kind

TEST_F(ButtonTest, AnimSchemaBuildsTheTableAndTheStrip)
{
    // In a schema a name is followed by an optional time in parentheses and then by its frame
    // numbers. The highest number tells how many frames the strip has: 5 here, so 50 pixels give a
    // width of 10. OVER names no time and gets 500.
    auto b = createAnimButton(u"a", image(u"anim.png", 50, 10), 100, 100, u"NORMAL(200) 1 2 3 OVER 4 5", 0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->frames, 5);
    EXPECT_EQ(plat::imageFrames(b->_image), 5);
    EXPECT_EQ(b->dim->w, 10.f);
    const TAnimData& t = b->_animData;
    EXPECT_EQ(t.anims, 2);
    EXPECT_EQ(t.animName[0], u"NORMAL");
    EXPECT_EQ(t.maxFrames[0], 3);
    EXPECT_EQ(t.frameDelta[0], 200);
    EXPECT_EQ(t.animName[1], u"OVER");
    EXPECT_EQ(t.frameN[1][1], 5);
    EXPECT_EQ(t.frameDelta[1], 500);
    EXPECT_EQ(b->_overFlag, 1);
    EXPECT_EQ(b->_activeFlag, 0);

    // Square brackets and letter case make no difference, and a repeated name adds to the same
    // animation. NORMAL thus holds the frames 2, 1 and 3 in one slot.
    auto bracketed = createAnimButton(u"c", image(u"anim.png", 50, 10), 0, 0, u"[normal (300)] 2 1 normal 3", 1);
    ASSERT_TRUE(bracketed);
    EXPECT_EQ(bracketed->_animData.anims, 1);
    EXPECT_EQ(bracketed->_animData.maxFrames[0], 3);
    EXPECT_EQ(bracketed->_animData.frameDelta[0], 500); // a later mention replaces the time
    EXPECT_EQ(bracketed->dim->h, 3.f);                  // stacked: 10 / 3
}

TEST_F(ButtonTest, AnimFollowsNormalOverActive)
{
    auto b = createAnimButton(u"a", image(u"anim.png", 40, 10), 100, 100,
                              u"NORMAL(100) 1 2 OVER(100) 3 ACTIVE(100) 4", 0);
    ASSERT_TRUE(b);
    // Looks the name up by the current slot at each call, so the same lambda can be used after
    // every step.
    const auto playing = [&] { return b->_animData.animName[static_cast<size_t>(b->aktAnim)]; };
    step(*b);
    EXPECT_EQ(playing(), u"NORMAL");
    EXPECT_EQ(framesDrawn(*b), std::vector<int>{0});
    // Schema numbers start at 1 and drawn frames at 0, so the second entry of NORMAL appears as
    // frame 1 once its 100 ms are over.
    hl::advanceClock(100);
    step(*b);
    EXPECT_EQ(framesDrawn(*b), std::vector<int>{1});

    // No time passes before this step, so NORMAL gives way to OVER at once, and OVER gives way to
    // ACTIVE just as fast when the button is pressed.
    pointAt(100, 100);
    step(*b);
    EXPECT_EQ(playing(), u"OVER");
    EXPECT_EQ(framesDrawn(*b), std::vector<int>{2});

    hl::pressButton(1);
    step(*b);
    EXPECT_EQ(playing(), u"ACTIVE");
    // ACTIVE is not cut short by the release. One step finishes its cycle and the following step
    // chooses again, which is why two are needed before OVER is back.
    hl::releaseButton(1);
    hl::advanceClock(100);
    step(*b); // the one-frame cycle completes
    step(*b);
    EXPECT_EQ(playing(), u"OVER");

    pointAt(0, 0);
    step(*b);
    EXPECT_EQ(playing(), u"NORMAL");
}

TEST_F(ButtonTest, AnimWithoutActiveWaitsForTheNormalCycle)
{
    // NORMAL sits in slot 0, where the undefined ACTIVE points, so ACTIVE's rules apply.
    auto b = createAnimButton(u"a", image(u"anim.png", 30, 10), 100, 100, u"NORMAL(100) 1 2 OVER(100) 3", 0);
    const auto playing = [&] { return b->_animData.animName[static_cast<size_t>(b->aktAnim)]; };
    // The mouse is over the button from the start, yet NORMAL has to play both frames of 100 ms
    // first. The change needs two clock jumps and then one more step to choose OVER.
    pointAt(100, 100);
    step(*b);
    EXPECT_EQ(playing(), u"NORMAL");
    hl::advanceClock(100);
    step(*b);
    EXPECT_EQ(playing(), u"NORMAL");
    hl::advanceClock(100);
    step(*b); // past the last frame: the cycle is complete
    step(*b);
    EXPECT_EQ(playing(), u"OVER");
}

TEST_F(ButtonTest, AnimGoesUnactiveWhenDisabled)
{
    auto b = createAnimButton(u"a", image(u"anim.png", 30, 10), 100, 100,
                              u"NORMAL(100) 1 OVER(100) 2 UNACTIVE(100) 3", 0);
    const auto playing = [&] { return b->_animData.animName[static_cast<size_t>(b->aktAnim)]; };
    // The second argument is the active state, so the button stays visible but is disabled.
    b->setState(1, 0);
    step(*b);
    EXPECT_EQ(playing(), u"NORMAL"); // slot 0 follows ACTIVE's rules: it waits for the cycle
    hl::advanceClock(100);
    step(*b);
    step(*b);
    EXPECT_EQ(playing(), u"UNACTIVE");
    // Finishing a cycle while still disabled must lead back to UNACTIVE. After setState(1, 1)
    // below, the same clock jump and pair of steps brings NORMAL back.
    hl::advanceClock(100);
    step(*b);
    step(*b);
    EXPECT_EQ(playing(), u"UNACTIVE");
    b->setState(1, 1);
    hl::advanceClock(100);
    step(*b);
    step(*b);
    EXPECT_EQ(playing(), u"NORMAL");
}

TEST_F(ButtonTest, AnimWithoutFramesIsNotCreated)
{
    const String strip = image(u"anim.png", 30, 10);
    ButtonPtr b;
    // Names without a single frame number give nothing to cut the strip by, so the result is null
    // and the notice carries the button's id.
    std::string out = capture([&] { b = createAnimButton(u"a", strip, 0, 0, u"NORMAL OVER", 0); });
    EXPECT_FALSE(b);
    EXPECT_EQ(out, notice("Button a: animation schema has no frame numbers, button not created"));

    // An empty schema in a layout: its notices, and no widget.
    write(u"anim.gui", u"BUTTON a { TYP = ANIM_BUTTON GFX = anim.png }\nBUTTON t { TYP = TEXT_BUTTON }");
    std::shared_ptr<TGui> gui;
    // The notices must come in this order. The failed button is left out of the layout while the
    // one declared after it is still created, so one bad entry does not end the loading.
    out = capture([&] { gui = loadGui(dir + u"/anim.gui"); });
    EXPECT_EQ(out, notice("Nieprawidlowy schemat :") +
                       notice("Blad! Nie okreslono znacznika animacji [NORMAL] w schemacie:") +
                       notice("Podanej nazwy animacji nie ma na liscie animacji obiektu! Nazwa :NORMAL") +
                       notice("Button a: animation schema has no frame numbers, button not created"));
    EXPECT_FALSE(gui->findItem(u"a"));
    EXPECT_TRUE(gui->findItem(u"t"));
    // A missing id still yields an object, so this call must do nothing rather than crash.
    gui->getItem(u"a")->setState(1, 1);
}

TEST_F(ButtonTest, AnimTablesIgnoreWhatDoesNotFit)
{
    const String strip = image(u"anim.png", 200, 10);
    String schema = u"7 NORMAL";
    // The numbers alternate 2, 1, 2 and so on, and the 101st is 2 again, the one the notice names
    // because a slot holds 100. The leading 7 belongs to no animation and must not count towards
    // the strip either, so frames is 2 and not 7.
    for (int i = 1; i <= 101; ++i) {
        schema += u" " + toStr(i % 2 + 1);
    }
    ButtonPtr b;
    std::string out = capture([&] { b = createAnimButton(u"a", strip, 0, 0, schema, 0); });
    EXPECT_EQ(out, notice("Frame number 7 before any animation name in schema: " + toUtf8(schema)) +
                       notice("Animation NORMAL holds 100 frame numbers; frame 2 ignored"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->_animData.maxFrames[0], 100);
    EXPECT_EQ(b->frames, 2);

    String names = u"NORMAL 1";
    // NORMAL and N1 to N10 make eleven names for ten slots. N10 is refused, but its frame number
    // is still stored, so slot 0 ends up with 1 and 2.
    for (int i = 1; i <= 10; ++i) {
        names += u" N" + toStr(i) + u" 2";
    }
    out = capture([&] { b = createAnimButton(u"a", strip, 0, 0, names, 0); });
    EXPECT_EQ(out, notice("Nie mozna dodac wiecej niz 10 animacji!"));
    EXPECT_EQ(b->_animData.anims, 10);
    EXPECT_EQ(b->_animData.maxFrames[0], 2); // the eleventh name falls back to slot 0
}

// ---------------------------------------------------------------- text kinds

TEST_F(ButtonTest, TextButtonDrawsOutlineThenText)
{
    auto b = createTextButton(u"t", u"Play", nullptr, 100, 50, createRGB(10, 20, 30), createRGB(1, 2, 3));
    // The button has no font of its own, so the default one must be current before the text is
    // measured here, or the expected sizes would come from another font.
    plat::setImageFont(nullptr);
    const int tw = plat::textWidth(u"Play");
    const int th = plat::textHeight(u"Play");
    EXPECT_EQ(b->dim->w, static_cast<float>(tw));
    EXPECT_FLOAT_EQ(b->dim->x1, 100.f - static_cast<float>(tw) / 2);
    // The box is centred with a fractional half, the drawing with a whole one. For a width of 31
    // the box would start at 84.5 and the text at 100 - 15 = 85.
    const int px = static_cast<int>(100.f - static_cast<float>(tw / 2));
    const int py = static_cast<int>(50.f - static_cast<float>(th / 2));
    const auto draws = drawsOf(*b);
    ASSERT_EQ(draws.size(), 5u);
    // The outline is the same text drawn four times, one pixel off along each diagonal. These
    // copies must come first, or they would cover the text, which is the fifth call.
    const int offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(draws[static_cast<size_t>(i)].x, static_cast<float>(px + offsets[i][0]));
        EXPECT_EQ(draws[static_cast<size_t>(i)].y, static_cast<float>(py + offsets[i][1]));
        EXPECT_EQ(draws[static_cast<size_t>(i)].r, 1);
    }
    EXPECT_EQ(draws[4].x, static_cast<float>(px));
    EXPECT_EQ(draws[4].r, 10);
    EXPECT_EQ(draws[4].text, u"Play");

    // Without colours there is no outline, only a single white draw.
    auto plain = createTextButton(u"p", u"Go", nullptr, 0, 0, nullptr, nullptr);
    EXPECT_EQ(drawsOf(*plain).size(), 1u);
    EXPECT_EQ(drawsOf(*plain)[0].g, 255);
}

TEST_F(ButtonTest, TextButtonSwellsAndCollapsesWhileHeld)
{
    auto b = createTextButton(u"t", u"Play", nullptr, 100, 50, nullptr, nullptr);
    pointAt(100, 50);
    step(*b);
    step(*b);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.1f);
    hl::pressButton(1);
    step(*b);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.05f);
    // Holding collapses the scale again on this frame: back to 1.0 and one step up gives 1.05.
    // Without that the ramp would have gone on to 1.1.
    hl::advanceClock(200);
    step(*b);
    EXPECT_EQ(b->_holded, 1);
    EXPECT_FLOAT_EQ(b->_buttonScale, 1.05f);
}

TEST_F(ButtonTest, LetterWave)
{
    auto b = createTextSpecButton(u"w", u"AB D", nullptr, 100, 100, nullptr, nullptr);
    // The given y is the bottom edge here, not the centre as for the plain text button, and the
    // height is cut to a whole number before it is subtracted.
    EXPECT_EQ(b->dim->y2, 100.f);
    EXPECT_FLOAT_EQ(b->dim->y1, 100.f - static_cast<float>(static_cast<int>(b->_textHeight)));
    // Set by hand, and updateMe is called without moving the mouse, so each case depends on _chrN
    // alone.
    b->_over = 1;
    frameDelta = 0; // _chrN stays where the case puts it
    // The whole part of _chrN picks the letter and the fraction f its size. Below one half the
    // values follow 1 + 2f, so 0.25 gives 1.5; above it they follow 0.5 + 2(1 - f), so 0.75 gives
    // 1.0. Exactly one half stands apart with 2.5. The other letters must be back at 1.0.
    struct Case {
        float chrN;
        int letter;
        float scale;
    } cases[] = {{0.25f, 0, 1.5f}, {0.49f, 0, 1.98f}, {1.5f, 1, 2.5f}, {1.75f, 1, 1.0f},
                 {1.99f, 1, 0.52f}, {2.25f, 3, 1.5f}}; // letter 2 is a blank: the wave skips it
    for (const Case& c : cases) {
        b->_chrN = c.chrN;
        b->updateMe(0, 0);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(b->_textScale[static_cast<size_t>(i)], i == c.letter ? c.scale : 1.0f)
                << c.chrN << " letter " << i;
        }
    }
    frameDelta = 1;
    b->_chrN = 3.95f;
    b->updateMe(0, 0);
    EXPECT_FLOAT_EQ(b->_chrN, 0.f); // past the last letter it starts again
    // Without the mouse the wave does not run out: position and scales are reset in one update.
    b->_over = 0;
    b->_chrN = 1.5f;
    b->updateMe(0, 0);
    EXPECT_EQ(b->_chrN, 0.f);
    EXPECT_EQ(b->_textScale[1], 1.0f);
}

TEST_F(ButtonTest, LetterWaveOverLongTexts)
{
    const String longText(250, u'x');
    ButtonPtr b;
    const std::string out = capture([&] {
        b = createTextSpecButton(u"w", longText, nullptr, 100, 100, createRGB(1, 1, 1), nullptr);
    });
    EXPECT_EQ(out, notice("Button w: only the first 200 letters of its text take part in the wave"));
    b->_over = 1;
    frameDelta = 0;
    // Letter 240 lies past the 200 that have a scale, so the update must not touch the table
    // there. Drawing still has to show all 250 letters.
    b->_chrN = 240.5f;
    b->updateMe(0, 0);
    EXPECT_EQ(drawsOf(*b).size(), 250u);

    // Skipping the blank adds 1 to _chrN, which makes 2.2 and lies past the text. No letter is
    // left to grow, so nothing may be scaled. The empty text goes further still: it has no letter
    // to start with.
    auto blankEnd = createTextSpecButton(u"e", u"A ", nullptr, 0, 0, nullptr, nullptr);
    blankEnd->_over = 1;
    blankEnd->_chrN = 1.2f;
    blankEnd->updateMe(0, 0);
    EXPECT_FLOAT_EQ(blankEnd->_chrN, 2.2f);
    EXPECT_EQ(blankEnd->_textScale[0], 1.0f);
    auto empty = createTextSpecButton(u"n", u"", nullptr, 0, 0, nullptr, nullptr);
    empty->_over = 1;
    empty->updateMe(0, 0);
    EXPECT_TRUE(drawsOf(*empty).empty());
}

TEST_F(ButtonTest, LetterWaveDrawsEachLetterAtItsScale)
{
    // Each pass draws the whole text letter by letter, so calls 0 and 1 are the first outline copy
    // of A and B, and calls 8 and 9 are the text itself.
    auto b = createTextSpecButton(u"w", u"AB", nullptr, 100, 100, createRGB(9, 9, 9), createRGB(1, 1, 1));
    b->_textScale[1] = 2.0f;
    const auto draws = drawsOf(*b);
    ASSERT_EQ(draws.size(), 10u); // two letters, four outline copies and the text
    EXPECT_EQ(draws[0].text, u"A");
    EXPECT_FLOAT_EQ(draws[1].scaleX, 2.0f);
    EXPECT_EQ(draws[9].r, 9);
    plat::setImageFont(nullptr);
    // Widths are needed unscaled, so the scale is set back to 1 before measuring. With the pen at
    // 0, A starts at -wa / 2; B is twice its size and starts at wa + 3 - wb.
    plat::setScale(1, 1);
    const float wa = static_cast<float>(plat::textWidth(u"A"));
    // The pen moves by the unscaled width + 3; each letter is centred on the pen.
    const float wb = static_cast<float>(plat::textWidth(u"B"));
    EXPECT_FLOAT_EQ(draws[9].x - draws[8].x, (wa + 3 - wb * 2 / 2) - (-wa / 2));
}

} // namespace
