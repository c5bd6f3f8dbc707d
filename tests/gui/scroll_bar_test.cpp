// The scroll bar with theme images from the theme's scroll-bar keys, and the
// text list's shown window of lines.
#include "core/config.h"
#include "gui/scroll_bar.h"
#include "gui/theme.h"
#include "gui_fixture.h"

using namespace guitest;

namespace {

// Builds a theme from small generated images, so the expected sizes follow from the picture sizes
// written in SetUp.
class ScrollBarTest : public GuiFixture {
protected:
    std::shared_ptr<TTheme> theme = std::make_shared<TTheme>();

    void SetUp() override
    {
        GuiFixture::SetUp();
        const String up = image(u"up.png", 64, 16); // four 16 x 16 frames
        const String down = image(u"down.png", 64, 16);
        const String track = image(u"track.png", 16, 4);
        const String thumb = image(u"thumb.png", 16, 4);
        // The three track pieces share one image and the three thumb pieces another, so each piece
        // is 4 pixels high and the arithmetic stays simple.
        const String path = write(u"s.txt", u"TEMAT {\n SUWAK {\n  przyciskGora = \"" + up + u"\"\n  przyciskDol = \"" +
                                                down + u"\"\n  pasekGora = \"" + track + u"\"\n  pasekSrodek = \"" +
                                                track + u"\"\n  pasekDol = \"" + track + u"\"\n  suwakGora = \"" +
                                                thumb + u"\"\n  suwakSrodek = \"" + thumb + u"\"\n  suwakDol = \"" +
                                                thumb + u"\"\n }\n}\n");
        capture([&] { theme->loadSuwakGFX(*loadConfigFile(path)); });
    }
    // Updates only the mouse, at 60 ms a frame; the caller updates the bar. Three frames with the
    // button down are enough for a hold: even if the first only latches the press, the third comes
    // 120 ms later, past the 100 ms limit.
    void hold(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            hl::advanceClock(60);
            mouse->update();
        }
    }
};

} // namespace

TEST_F(ScrollBarTest, ThemeImagesAndThumbSize)
{
    ASSERT_TRUE(theme->_suwakImg[0]);
    EXPECT_EQ(plat::imageFrames(theme->_suwakImg[0]), 4);
    const auto bar = createSuwak(u"s", 100, 50, 200, 10, theme);
    EXPECT_EQ(bar->_class, GUI_CLASS_SUWAK);
    // The bar is centred on its x: the 16 pixel wide images reach from 100 - 8 to 100 + 8.
    EXPECT_EQ(bar->dim->x1, 92);
    EXPECT_EQ(bar->dim->x2, 108);
    // The thumb takes the track length divided by the number of items, 200 / 10 = 20.
    EXPECT_FLOAT_EQ(bar->dlugosc, 20);
    EXPECT_FLOAT_EQ(bar->skala, 4); // (20 - 4) / 4

    // No items: the thumb fills the track instead of dividing by zero.
    EXPECT_FLOAT_EQ(createSuwak(u"e", 0, 0, 200, 0, theme)->dlugosc, 200);
}

TEST_F(ScrollBarTest, DraggedThumbStaysOnTheTrack)
{
    const auto bar = createSuwak(u"s", 100, 50, 200, 10, theme);
    // The thumb covers y 50 to 70 at first, so this grabs it in the middle.
    pointAt(100, 60);
    hl::pressButton(1);
    hold(3);
    bar->update(0, 0);
    EXPECT_EQ(bar->_suwakHolded, 1);

    // Each pair is a mouse movement and the thumb offset expected after it. The offset stops at
    // 171 and at 0 however far the mouse goes, and the third move counts from the stop: 171 - 50 =
    // 121.
    const int moves[][2] = {{30, 30}, {500, 171}, {-50, 121}, {-900, 0}};
    int y = 60;
    for (const auto& move : moves) {
        // The mouse moves with the thumb so that it stays on it.
        y += move[0];
        pointAt(100, y);
        hold(1);
        bar->update(0, 0);
        EXPECT_EQ(bar->ySuwaka, move[1]) << move[0];
        // Puts the pointer back on the middle of the thumb: track top 50, plus its offset, plus
        // half its length of 20. After the first move that is 50 + 30 + 10 = 90. Without this, a
        // pointer that overshot the stop would begin the next move far off the thumb.
        y = 50 + bar->ySuwaka + 10;
        pointAt(100, y);
        hold(1);
        bar->update(0, 0);
    }
    hl::releaseButton(1);
}

TEST_F(ScrollBarTest, ButtonsReportHoverAndPress)
{
    const auto bar = createSuwak(u"s", 100, 50, 200, 10, theme);
    // The track runs from y 50 to 250. The buttons lie outside it, so 45 is on the upper one and
    // 255 on the lower one.
    pointAt(100, 45);
    hl::pressButton(1);
    mouse->update();
    bar->update(0, 0);
    hl::releaseButton(1);
    EXPECT_EQ(bar->_over1, 1);
    EXPECT_EQ(bar->_clicked1, 1);
    EXPECT_EQ(bar->_over2, 0);
    pointAt(100, 255);
    mouse->update();
    bar->update(0, 0);
    EXPECT_EQ(bar->_over1, 0);
    EXPECT_EQ(bar->_over2, 1);
    EXPECT_EQ(bar->_clicked2, 0);

    hl::clearDrawLog();
    bar->draw(0, 0);
    // Adding 10 tells a button drawn with frame 0 from one that was not drawn, which leaves 0. The
    // hovered frame is 1, hence 11.
    int buttonFrames = 0;
    for (const auto& call : hl::drawLog())
        if (call.kind == hl::DrawCall::ImageDraw && call.image == theme->_suwakImg[1].get())
            buttonFrames = call.frame + 10;
    EXPECT_EQ(buttonFrames, 11); // the down button drawn hovered
}

TEST_F(ScrollBarTest, TextListShowsTheLinesThatFit)
{
    const plat::ImageFont font = plat::loadImageFont(plat::currentDir() + u"/gfx/fonts/bluehigh.ttf", 12);
    plat::setImageFont(font);
    // The line height is measured with the font set just above, so the test does not depend on the
    // font's exact metrics.
    const int lineH = plat::textHeight(u"A");
    ASSERT_GT(lineH, 0);
    // Room for four whole lines and 2 spare pixels; the spare pixels add nothing to endInt.
    const auto list = createTextList(u"l", 10, 20, 120, 4 * lineH + 2, 1, 2, 3, font, 1, 1);
    EXPECT_EQ(list->_class, GUI_CLASS_TEXTLIST);
    EXPECT_EQ(list->endInt, 4);
    for (int i = 0; i < 10; ++i)
        list->addText(toStr(i), u"line " + toStr(i));
    ASSERT_EQ(list->_listaWidocznych.size(), 5u);
    EXPECT_EQ(list->_listaWidocznych.front()->title, u"line 0");

    list->start = 3;
    list->update(0, 0);
    ASSERT_EQ(list->_listaWidocznych.size(), 2u);
    EXPECT_EQ(list->_listaWidocznych.front()->id, u"3");

    list->setRGB(9, 8, 7);
    EXPECT_EQ(list->sec_rgb->r, 9);
    EXPECT_EQ(list->rgb->r, 1);

    list->overedOption = list->_listaWidocznych.front();
    hl::clearDrawLog();
    list->draw(0, 0);
    std::vector<hl::DrawCall> calls(hl::drawLog().begin(), hl::drawLog().end());
    // One translucent rectangle marks the hovered line and is drawn before the texts, followed by
    // the two visible lines.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, hl::DrawCall::RectDraw);
    EXPECT_FLOAT_EQ(calls[0].alpha, 0.3f);
    EXPECT_EQ(calls[1].text, u"line 3");
    EXPECT_EQ(calls[2].y, 20 + lineH);

    const auto tiny = createTextList(u"t", 0, 0, 50, 1, 0, 0, 0, font, 1, 1);
    EXPECT_EQ(tiny->endInt, 0);
    tiny->addText(u"a", u"A");
    tiny->addText(u"b", u"B");
    EXPECT_EQ(tiny->_listaWidocznych.size(), 1u);
    EXPECT_FALSE(TTextList::createFromList());
}
