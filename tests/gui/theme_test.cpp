/*
 * Runs the theme loader on small theme files and images written through the fixture, then checks
 * the theme it hands back. Most tests call createTheme directly; the last goes through loadGui,
 * where THEME blocks in a layout create the themes. A loaded theme is reachable in several ways,
 * through lastTheme, guiThemes and findTheme, and the tests compare these with one another.
 * Missing files, images and keys must leave empty slots rather than stop the load, and the current
 * directory must be the starting one again afterwards.
 */
#include "gui/theme.h"
#include "gui_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace guitest;

class ThemeTest : public GuiFixture {
protected:
    // A theme folder with a 10 x 6 image for every frame piece and bar part.
    String fullTheme()
    {
        for (const char* name : {"lu", "u", "ru", "r", "rd", "d", "ld", "l", "c", "bl", "bm", "br"}) {
            image(fromUtf8(name) + u".png", 10, 6);
        }
        // The colours are uneven on purpose: textRGB ends in a fraction and backRGB has only two
        // numbers, which exercises the conversion and the filling of absent components.
        return write(u"theme.txt", u"TEMAT {\n"
                                   u" OKNO {\n"
                                   u"  leftUp = \"lu.png\"\n  Up = \"u.png\"\n  rightUp = \"ru.png\"\n"
                                   u"  right = \"r.png\"\n  rightdown = \"rd.png\"\n  down = \"d.png\"\n"
                                   u"  leftdown = \"ld.png\"\n  left = \"l.png\"\n  srodek = \"c.png\"\n"
                                   u" }\n"
                                   u" BELKA {\n"
                                   u"  lewo = \"bl.png\"\n  srodek = \"bm.png\"\n  prawo = \"br.png\"\n"
                                   u"  textRGB = 255, 240, 205.9\n  backRGB = 26, 52\n"
                                   u" }\n"
                                   u"}\n");
    }
};

TEST_F(ThemeTest, FileKeysGiveImagesHandlesAndColours)
{
    const String path = fullTheme();
    ThemePtr theme;
    capture([&] { theme = createTheme(u"Skin", path); });
    ASSERT_TRUE(theme);
    // The id is stored in upper case, so lookups can ignore the case of the name asked for.
    EXPECT_EQ(theme->id, u"SKIN");
    EXPECT_EQ(lastTheme, theme);
    EXPECT_EQ(guiThemes.back(), theme);
    EXPECT_EQ(plat::currentDir(), startDir);

    // Slots run clockwise from the top left corner, 0 for leftUp to 7 for left, with the centre in
    // 8. With 10 x 6 images, a handle of 10 or 6 means the full width or height.
    struct Handle {
        int slot;
        float x, y;
    };
    // Right and bottom pieces are anchored at their outer edges.
    for (const Handle h : {Handle{0, 0, 0}, Handle{1, 0, 0}, Handle{2, 10, 0}, Handle{3, 10, 0}, Handle{4, 10, 6},
                           Handle{5, 0, 6}, Handle{6, 0, 6}, Handle{7, 0, 0}, Handle{8, 0, 0}}) {
        SCOPED_TRACE(h.slot);
        const plat::Image& img = theme->oknoImg[static_cast<size_t>(h.slot)];
        ASSERT_TRUE(img);
        EXPECT_EQ(plat::imageHandleX(img), h.x);
        EXPECT_EQ(plat::imageHandleY(img), h.y);
    }
    for (const auto& part : theme->bar) {
        EXPECT_TRUE(part);
    }
    EXPECT_EQ(theme->barHeight, 6);
    // Fractions are cut off, not rounded: 205.9 gives 205.
    EXPECT_EQ((std::array{theme->textRGB->r, theme->textRGB->g, theme->textRGB->b}), (std::array{255, 240, 205}));
    // The absent third component counts as 0.
    EXPECT_EQ((std::array{theme->backRGB->r, theme->backRGB->g, theme->backRGB->b}), (std::array{26, 52, 0}));
    EXPECT_EQ((std::array{theme->outLineRGB->r, theme->outLineRGB->g, theme->outLineRGB->b}), (std::array{0, 0, 0}));
    for (const auto& piece : theme->rect) {
        EXPECT_FALSE(piece);
    }
    for (const auto& piece : theme->suwak) {
        EXPECT_FALSE(piece);
    }
}

TEST_F(ThemeTest, MissingImagesAndKeysLeaveEmptySlots)
{
    image(u"lu.png", 8, 8);
    const String path = write(u"theme.txt", u"TEMAT {\n OKNO {\n  leftUp = \"lu.png\"\n  Up = \"gone.png\"\n }\n"
                                            u" BELKA {\n  srodek = \"gone.png\"\n }\n}\n");
    ThemePtr theme;
    capture([&] { theme = createTheme(u"t", path); });
    ASSERT_TRUE(theme);
    EXPECT_TRUE(theme->oknoImg[0]);
    // Slot 1 has a key whose image does not exist, the later slots have no key at all; both end up
    // empty.
    for (size_t i = 1; i < theme->oknoImg.size(); ++i) {
        EXPECT_FALSE(theme->oknoImg[i]) << i;
    }
    EXPECT_FALSE(theme->bar[1]);
    EXPECT_EQ(theme->barHeight, 0);
}

TEST_F(ThemeTest, MissingFileStillGivesATheme)
{
    ThemePtr theme;
    const std::string out = capture([&] { theme = createTheme(u"nofile", dir + u"/nothing.txt"); });
    ASSERT_TRUE(theme);
    EXPECT_NE(out.find("nothing.txt"), std::string::npos);
    EXPECT_FALSE(theme->oknoImg[0]);
    // The theme is registered under its name even though its file could not be read.
    EXPECT_EQ(findTheme(u"NOFILE"), theme);
    EXPECT_EQ(plat::currentDir(), startDir);
}

TEST_F(ThemeTest, LayoutDeclarations)
{
    // Called for the files it writes; the layout below refers to theme.txt by name.
    fullTheme();
    write(u"other.txt", u"TEMAT {\n OKNO {\n  leftUp = \"c.png\"\n }\n}\n");
    const String layout = write(u"a.gui", u"THEME twin {\n URL = \"theme.txt\"\n URL = \"other.txt\"\n}\n"
                                          u"THEME Twin {\n URL = \"other.txt\"\n}\n"
                                          u"THEME nourl {\n SIZE = 3\n}\n");
    std::shared_ptr<TGui> gui;
    const std::string out = capture([&] { gui = loadGui(layout); });
    // One notice in total: nourl is the sole complaint, and it adds no theme, hence the two below.
    EXPECT_EQ(out, notice("No path for theme file!"));
    ASSERT_EQ(gui->_themes.size(), 2u);
    // The first declaration wins the lookup, and read its first URL only.
    const ThemePtr found = findTheme(u"TWIN", gui.get());
    EXPECT_EQ(found, gui->_themes.front());
    // Only theme.txt has a BELKA section, so a filled bar part shows that other.txt was not the
    // source.
    EXPECT_TRUE(found->bar[1]);
    EXPECT_EQ(lastTheme, gui->_themes.back());
    EXPECT_EQ(findTheme(u"nourl", gui.get()), nullptr);
    // Themes outlive their layout's own list: global lookups find them too.
    EXPECT_TRUE(findTheme(u"twin"));
}

} // namespace
