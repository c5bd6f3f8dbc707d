/*
 * Checks windows framed by a nine-piece theme: stretch factors, draw positions, centring, child
 * offsets, layout loading and clicks. Drawing is observed through the headless platform's draw
 * log, which imageDraws clears, fills by drawing the window once and filters down to image draws.
 * Expected positions follow from 16 x 16 pieces, so a window of 300 x 200 leaves 268 x 168 between
 * its corners. The tests also touch the globals lastTheme, screenWidth and screenHeight, and put
 * back the values they overwrite.
 */
#include "game/program.h"
#include "gui/theme.h"
#include "gui/window.h"
#include "gui_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace guitest;

using Draw = plat::headless::DrawCall;

// A recording widget: where it was drawn and updated from.
class Probe : public TGuiObject {
public:
    Probe()
    {
        // Covers 5..15 across and 7..17 down, measured from the parent's corner.
        dim = createDim(5, 7, 10, 10);
        dim->update();
    }
    // Stores the offset handed down by the parent, without the probe's own position.
    void draw(float dx, float dy) override { drawnAt.push_back({dx, dy}); }
    std::vector<std::pair<float, float>> drawnAt;
};

class WindowTest : public GuiFixture {
protected:
    // 16 x 16 corners and edges and centre, as a frame skin.
    ThemePtr squareTheme(bool withCentre = true)
    {
        String text = u"TEMAT {\n OKNO {\n";
        const char* keys[] = {"leftUp", "Up", "rightUp", "right", "rightdown", "down", "leftdown", "left", "srodek"};
        for (const char* key : keys) {
            const String name = fromUtf8(key);
            // Leaves out both the key and the image, so the theme has no centre at all.
            if (!withCentre && name == u"srodek") {
                continue;
            }
            image(name + u".png", 16, 16);
            text += u"  " + name + u" = \"" + name + u".png\"\n";
        }
        text += u" }\n}\n";
        ThemePtr theme;
        capture([&] { theme = createTheme(u"square", write(u"square.txt", text)); });
        return theme;
    }
    std::vector<Draw> imageDraws(TGuiObject& w) const
    {
        // The log may still hold earlier draws, and the tests rely on the count and order of this
        // one draw.
        hl::clearDrawLog();
        w.draw(0, 0);
        std::vector<Draw> out;
        for (const Draw& d : hl::drawLog()) {
            if (d.kind == Draw::ImageDraw) {
                out.push_back(d);
            }
        }
        return out;
    }
};

TEST_F(WindowTest, StretchFactorsAndEdgeOffsets)
{
    const WindowPtr w = createWindow(u"w", 10, 20, 300, 200, squareTheme());
    // The two corners take 32 off each side: (300 - 32) / 16 = 16.75 across and (200 - 32) / 16 =
    // 10.5 down. The first pair of factors is for the edges, the second for the centre.
    EXPECT_FLOAT_EQ(w->skala[0], 268.f / 16.f);
    EXPECT_FLOAT_EQ(w->skala[1], 168.f / 16.f);
    EXPECT_FLOAT_EQ(w->skala[2], 16.75f);
    EXPECT_FLOAT_EQ(w->skala[3], 10.5f);
    EXPECT_EQ(w->incX, 16.f);
    EXPECT_EQ(w->incY, 16.f);
    EXPECT_EQ(w->_class, GUI_CLASS_WINDOW);
    EXPECT_EQ((std::array{w->dim->x1, w->dim->y1, w->dim->x2, w->dim->y2}), (std::array{10.f, 20.f, 310.f, 220.f}));
}

TEST_F(WindowTest, PiecesAreDrawnAtTheCornersWithTheirStretch)
{
    const ThemePtr theme = squareTheme();
    const WindowPtr w = createWindow(u"w", 10, 20, 300, 200, theme);
    w->_alpha = 0.5f;
    struct Piece {
        int slot;
        float x, y, sx, sy;
    };
    // Listed in draw order: corners, top and bottom edges, sides, centre. The top edge starts one
    // corner in, at 10 + 16 = 26, while right-hand pieces sit at x 310, the window's outer edge,
    // because their images are anchored there.
    const std::vector<Piece> expected = {
        {0, 10, 20, 1, 1},      {2, 310, 20, 1, 1},     {4, 310, 220, 1, 1},   {6, 10, 220, 1, 1},
        {1, 26, 20, 16.75f, 1}, {5, 26, 220, 16.75f, 1}, {3, 310, 36, 1, 10.5f}, {7, 10, 36, 1, 10.5f},
        {8, 26, 36, 16.75f, 10.5f},
    };
    const auto draws = imageDraws(*w);
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].image, theme->oknoImg[static_cast<size_t>(expected[i].slot)].get());
        EXPECT_EQ(draws[i].x, expected[i].x);
        EXPECT_EQ(draws[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(draws[i].scaleX, expected[i].sx);
        EXPECT_FLOAT_EQ(draws[i].scaleY, expected[i].sy);
        EXPECT_FLOAT_EQ(draws[i].alpha, 0.5f);
    }
    float sx = 0;
    float sy = 0;
    // Stretching goes through a scale shared by later drawing, so it has to be back at 1 once the
    // window is done.
    plat::getScale(sx, sy);
    EXPECT_EQ(sx, 1.f);
    EXPECT_EQ(sy, 1.f);

    // A new height without obliczSkale: the bottom moves, the sides keep their stretch.
    w->dim->h = 300;
    const auto moved = imageDraws(*w);
    // Draw 2 is the bottom right corner, now at 20 + 300 = 320; draw 6 is the right side, still at
    // the stretch for a height of 200.
    EXPECT_EQ(moved[2].y, 320.f);
    EXPECT_FLOAT_EQ(moved[6].scaleY, 10.5f);
    w->obliczSkale();
    EXPECT_FLOAT_EQ(imageDraws(*w)[6].scaleY, 268.f / 16.f);
}

TEST_F(WindowTest, WithoutCentreImageTheFrameIsHollow)
{
    const ThemePtr theme = squareTheme(false);
    const WindowPtr w = createWindow(u"w", 0, 0, 100, 100, theme);
    EXPECT_EQ(imageDraws(*w).size(), 8u);
    EXPECT_EQ(w->skala[2], 1.f); // left as it was
}

TEST_F(WindowTest, ChildrenFollowTheCorner)
{
    const WindowPtr w = createWindow(u"w", 100, 50, 200, 100, squareTheme());
    auto child = std::make_shared<Probe>();
    w->dodajObiekt(child);
    // A null child is ignored and does not enter the list.
    w->dodajObiekt(nullptr);
    ASSERT_EQ(w->listaObiektow.size(), 1u);

    child->_v = 0; // drawn all the same
    w->draw(30, 40);
    ASSERT_EQ(child->drawnAt.size(), 1u);
    EXPECT_EQ(child->drawnAt[0], (std::pair{100.f, 50.f})); // the window's own offset plays no part
    child->_v = 1;

    // Updates pass the corner on to the hit test: the child's 5..15 lies at 105..115 on screen.
    pointAt(110, 60);
    step(*w);
    EXPECT_EQ(child->_over, 1);
    // This point lies inside the child's box if the window's corner is left out, so it also
    // catches a hit test that forgets the offset.
    pointAt(10, 10);
    step(*w);
    EXPECT_EQ(child->_over, 0);

    // A plain control, unlike a window, adds the offset it is drawn with to its own corner: 10 + 1
    // and 20 + 2.
    TControl plain;
    plain.dim = createDim(10, 20, 0, 0);
    auto other = std::make_shared<Probe>();
    plain.dodajObiekt(other);
    plain.draw(1, 2);
    EXPECT_EQ(other->drawnAt.at(0), (std::pair{11.f, 22.f}));
}

TEST_F(WindowTest, CentringFlags)
{
    const ThemePtr theme = squareTheme();
    plat::openGraphics(800, 600);
    // Odd window sizes expose the rounding: (800 - 301) / 2 = 249.5 becomes 249, and (1024 - 301)
    // / 2 = 361.5 becomes 361. An axis whose flag is 0 keeps the given 5 or 7.
    struct Case {
        int screenW, screenH, cx, cy, x, y;
    };
    // Kept for the end of the test, since the screen size is global. The checks in the loop are
    // non-fatal, so a failed one still reaches the restore.
    const int savedW = screenWidth;
    const int savedH = screenHeight;
    // A recorded screen size wins; without one the graphics area is used.
    for (const Case c : {Case{0, 0, 1, 1, 249, 199}, Case{1024, 768, 1, 0, 361, 7}, Case{640, 480, 0, 1, 5, 139},
                         Case{0, 0, 0, 0, 5, 7}}) {
        screenWidth = c.screenW;
        screenHeight = c.screenH;
        const WindowPtr w = createWindow(u"c", 5, 7, 301, 201, theme, c.cx, c.cy);
        EXPECT_EQ(w->dim->x, static_cast<float>(c.x)) << c.screenW;
        EXPECT_EQ(w->dim->y, static_cast<float>(c.y)) << c.screenW;
    }
    screenWidth = savedW;
    screenHeight = savedH;
}

TEST_F(WindowTest, LayoutDeclaration)
{
    // Registers the theme that the layout names as SQUARE without declaring it, so that name must
    // be found among the global themes.
    squareTheme();
    write(u"skin.txt", u"TEMAT {\n OKNO {\n  leftUp = \"leftUp.png\"\n }\n}\n");
    const String layout = write(u"w.gui", u"THEME skin {\n URL = \"skin.txt\"\n}\n"
                                          u"WINDOW named {\n POSITION = \"10 20 300 200\"\n THEME = SQUARE\n"
                                          u" VISIBLE = false\n ACTIVE = TRUE\n COLOUR = ignored\n}\n"
                                          u"WINDOW newest {\n POSITION = \"1 2 3 4\"\n THEME = nosuch\n}\n");
    std::shared_ptr<TGui> gui;
    // Neither the unknown COLOUR key nor the unknown theme name prints anything.
    EXPECT_EQ(capture([&] { gui = loadGui(layout); }), "");
    const auto named = gui->getItemAs<TWindow>(u"named");
    EXPECT_EQ(named->theme, findTheme(u"square"));
    EXPECT_EQ((std::array{named->dim->x, named->dim->y, named->dim->w, named->dim->h}),
              (std::array{10.f, 20.f, 300.f, 200.f}));
    EXPECT_EQ(named->_v, 0);
    EXPECT_EQ(named->_a, 1);
    const auto newest = gui->getItemAs<TWindow>(u"newest");
    // An unknown theme name falls back to the newest theme, here skin, which the layout has just
    // loaded.
    EXPECT_EQ(newest->theme, gui->_themes.back());
    // Without a VISIBLE key the window is shown.
    EXPECT_EQ(newest->_v, 1);
}

TEST_F(WindowTest, WithoutAnyThemeAWindowTakesClicksAndDrawsNothing)
{
    const ThemePtr savedLast = lastTheme;
    // Emptied so that no earlier theme can stand in for the missing one.
    lastTheme = nullptr;
    WindowPtr w;
    EXPECT_EQ(capture([&] { w = createWindow(u"bare", 0, 0, 50, 50, nullptr); }),
              notice("No theme for window object!"));
    lastTheme = savedLast;
    EXPECT_TRUE(imageDraws(*w).empty());
    TGui gui;
    gui.addItem(w);
    // Pointer and button are set before the step, which is when the gui turns them into a click;
    // (25, 25) is the middle of the 50 x 50 window.
    pointAt(25, 25);
    hl::pressButton(1);
    step(gui);
    EXPECT_EQ(gui.clickedItem(u"bare"), 1);
}

} // namespace
