// The menu bar of layouts: commands reported as clicks, consumed presses,
// switching between open menus, nested menus and the lookups by path.
#include "gui/menu_bar.h"
#include "gui/theme.h"
#include "gui_fixture.h"

using namespace guitest;

namespace {

// Loads a fresh layout for each test: a bar with the menus file and edit, where edit holds a
// nested menu, more. Tests drive it through whole frames of the layout, so a click passes through
// the same path as in a running GUI.
class MenuBarTest : public GuiFixture {
protected:
    std::shared_ptr<TGui> gui;
    std::shared_ptr<TBelka> bar;

    void SetUp() override
    {
        GuiFixture::SetUp();
        // The end pieces are 8 pixels wide and the middle is 1, all 24 high. The expected bar
        // height and middle scale follow from these sizes.
        for (const char* name : {"bl", "bm", "br"})
            image(fromUtf8(name) + u".png", name[1] == 'm' ? 1 : 8, 24);
        write(u"bar.txt", u"TEMAT {\n BELKA {\n  lewo = \"bl.png\"\n  srodek = \"bm.png\"\n  prawo = \"br.png\"\n"
                          u"  textRGB = 10, 20, 30\n }\n}\n");
        const String font = plat::currentDir() + u"/gfx/fonts/bluehigh.ttf";
        const String layout =
            write(u"m.gui", u"THEME skin {\n URL = \"bar.txt\"\n}\n"
                            u"FONT menuFont {\n URL = \"" + font + u"\"\n SIZE = 14\n}\n"
                            u"BAR top {\n POSITION = \"20 30\"\n WIDTH = 400\n TEMAT = skin\n FONT = menuFont\n"
                            u" MENU \"file\" {\n  TITLE = \"File\"\n  COMMAND = \"save|Save\"\n  COMMAND = \"quit|Quit\"\n }\n"
                            u" MENU \"edit\" {\n  TITLE = \"Edit\"\n  COMMAND = \"undo|Undo\"\n"
                            u"  SUB \"more\" {\n   TITLE = \"More\"\n   COMMAND = \"deep|Deep\"\n  }\n }\n"
                            u"}\n");
        capture([&] { gui = loadGui(layout); });
        bar = std::dynamic_pointer_cast<TBelka>(gui->findItem(u"top"));
    }

    // Gives null both for an unknown path and for a path that names a plain command, because only
    // a menu passes the cast.
    std::shared_ptr<TMenu> menu(const String& id) const
    {
        return std::dynamic_pointer_cast<TMenu>(bar->getBarTitle(id));
    }
    // Height of an entry's caption in its font.
    static int captionHeight(const TBarTitle& entry)
    {
        // Text is measured in the current font, so the entry's font has to be set first. It stays
        // set after the call.
        plat::setImageFont(entry._font);
        return plat::textHeight(entry.title);
    }
    // A point of an entry's box on screen: the middle of its width, `down`
    // pixels below its top (the middle of the caption by default).
    void pointAtEntry(const TBarTitle& entry, int down = -1)
    {
        // An entry's box is relative to the bar, so the bar's position is added: the file caption
        // at x 10 in a bar at x 20 starts at 30 on screen.
        pointAt(static_cast<int>(entry.dim->x + bar->dim->x + entry.dim->w / 2),
                static_cast<int>(entry.dim->y + bar->dim->y) + (down < 0 ? captionHeight(entry) / 2 : down));
    }
    void click()
    {
        // The button goes up only after the frame, so that the frame sees it both pressed and
        // down.
        hl::pressButton(1);
        step(*gui);
        hl::releaseButton(1);
    }
    // Lets fades run on with the input unchanged. The tests rely on 20 frames being enough for an
    // opened menu's entries to reach full alpha.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            step(*gui);
    }
};

} // namespace

TEST_F(MenuBarTest, DeclarationBuildsMenusAndEntries)
{
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->_class, GUI_CLASS_BELKA);
    EXPECT_EQ(bar->dim->x, 20);
    EXPECT_EQ(bar->dim->h, 24);
    // The middle fills what the two 8 pixel ends leave of the 400 pixel width, and at one pixel
    // wide its scale equals that length, 384.
    EXPECT_EQ(bar->_widthScale, 400 - 16);
    ASSERT_EQ(bar->_menusList.size(), 2u);
    // The layout declares this menu in lower case; the lookup ignores case.
    const auto file = menu(u"FILE");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title, u"File");
    EXPECT_EQ(file->dim->x, 10);
    // Set for a menu that sits directly on the bar; the nested menu more has 0 here.
    EXPECT_EQ(file->_first, 1);
    const auto save = bar->getBarTitle(u"file:save");
    ASSERT_TRUE(save);
    // Captions inside a menu get two leading spaces, which also count when the caption is
    // measured.
    EXPECT_EQ(save->title, u"  Save");
    EXPECT_EQ(save->_alpha, 0);
    EXPECT_GT(menu(u"edit")->dim->x, file->dim->x);
    const auto deep = bar->getBarTitle(u"edit:more:deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(std::dynamic_pointer_cast<TMenu>(bar->getBarTitle(u"edit:more"))->_first, 0);
    // A missing entry inside a known menu is silent. Only an unknown menu at the start of the path
    // prints a notice.
    EXPECT_FALSE(bar->getBarTitle(u"edit:nothing"));
    const std::string out = capture([&] { EXPECT_FALSE(bar->getBarTitle(u"view:x")); });
    EXPECT_EQ(out, notice("Nie znaleziono view w belce :top"));
}

TEST_F(MenuBarTest, CommandIsReportedAndItsPressConsumed)
{
    ASSERT_TRUE(bar);
    const auto file = menu(u"file");
    const auto save = bar->getBarTitle(u"file:save");

    // Closed menus: an entry with alpha 0 cannot be clicked.
    pointAtEntry(*save);
    click();
    EXPECT_EQ(gui->_clicked, u"");
    EXPECT_EQ(save->_clicked, 0);

    pointAtEntry(*file);
    click();
    // The caption took the press, so whatever reads the mouse later in the frame does not react to
    // it as well.
    EXPECT_EQ(mouse->leftPressed, 0);
    EXPECT_EQ(file->_dBoxA, 1);
    EXPECT_EQ(bar->_actualMenu, file.get());
    frames(20);
    EXPECT_EQ(save->_alpha, 1);

    pointAtEntry(*save);
    click();
    // The layout reports the part of "save|Save" before the bar, not the caption shown.
    EXPECT_EQ(gui->_clicked, u"save");
    EXPECT_EQ(mouse->leftPressed, 0);
    // Choosing a command sends the box and its entries toward alpha 0, so the menu fades out
    // instead of vanishing at once.
    EXPECT_EQ(file->_dBoxA, 0);
    EXPECT_EQ(save->_dAlpha, 0);
    frames(1);
    // The report lasts one frame, so a caller has to read it before the next update.
    EXPECT_EQ(gui->_clicked, u"");
}

TEST_F(MenuBarTest, EntryIsHitOverItsWholeBox)
{
    ASSERT_TRUE(bar);
    const auto file = menu(u"file");
    const auto quit = bar->getBarTitle(u"file:quit");
    const int h = captionHeight(*quit);
    // Keeps the three probe points below distinct: with a height of 5 they are 1, 2 and 4.
    ASSERT_GT(h, 4);
    EXPECT_EQ(quit->dim->h, h);
    for (const int down : {1, h / 2, h - 1}) {
        SCOPED_TRACE(down);
        pointAtEntry(*file);
        // Each round opens the menu again, because choosing a command closes it.
        click();
        frames(20);
        pointAtEntry(*quit, down);
        click();
        EXPECT_EQ(gui->_clicked, u"quit");
        frames(1);
    }
}

TEST_F(MenuBarTest, GameThemeMiddlePieceSpansTheBar)
{
    // The bar stretches its middle piece by the middle's width in pixels, so
    // the piece must be one pixel wide to end where the right piece starts.
    ThemePtr skin;
    capture([&] { skin = createTheme(u"window", plat::currentDir() + u"/gfx/gui/window/temat1.txt"); });
    ASSERT_TRUE(skin && skin->bar[0] && skin->bar[1] && skin->bar[2]);
    EXPECT_EQ(plat::imageWidth(skin->bar[1]), 1);
    const auto strip = createBelka(u"strip", 20, 30, 400, skin, nullptr, 1, 1);
    hl::clearDrawLog();
    strip->draw(0, 0);
    std::vector<hl::DrawCall> pieces;
    for (const auto& call : hl::drawLog())
        if (call.kind == hl::DrawCall::ImageDraw)
            pieces.push_back(call);
    // The bar has no menus, so its three pieces are the only images, logged from left to right.
    ASSERT_EQ(pieces.size(), 3u);
    // A scaled piece ends at its x plus image width times scale. With 8 pixel ends on a 400 pixel
    // bar at x 20, the middle would start at 28, be scaled by 384 and end at 412, where the right
    // piece runs on to 420.
    const float middleEnd = pieces[1].x + static_cast<float>(plat::imageWidth(skin->bar[1])) * pieces[1].scaleX;
    EXPECT_EQ(middleEnd, pieces[2].x);
    EXPECT_EQ(pieces[2].x + static_cast<float>(plat::imageWidth(skin->bar[2])), 20.f + 400.f);
}

TEST_F(MenuBarTest, HoveringAnotherCaptionSwitchesAndOutsideClickCloses)
{
    ASSERT_TRUE(bar);
    const auto file = menu(u"file");
    const auto edit = menu(u"edit");
    pointAtEntry(*file);
    click();
    frames(20);
    pointAtEntry(*edit);
    // No button is pressed here: while one menu is open, pointing at another caption is enough to
    // switch to it.
    frames(1);
    EXPECT_EQ(edit->_dBoxA, 1);
    EXPECT_EQ(file->_dBoxA, 0);
    EXPECT_EQ(bar->_actualMenu, edit.get());
    frames(20);

    // Hovering a nested caption opens it; its command is reported.
    const auto more = std::dynamic_pointer_cast<TMenu>(bar->getBarTitle(u"edit:more"));
    const auto deep = bar->getBarTitle(u"edit:more:deep");
    pointAtEntry(*more);
    frames(20);
    EXPECT_EQ(more->_dBoxA, 1);
    EXPECT_EQ(deep->_alpha, 1);
    // A nested menu opens to the right of its caption, not below it.
    EXPECT_GT(deep->dim->x, more->dim->x);
    pointAtEntry(*deep);
    click();
    // A nested command is reported by its own id, without the path edit:more that leads to it.
    EXPECT_EQ(gui->_clicked, u"deep");

    pointAtEntry(*edit);
    click();
    frames(5);
    // This point lies far from the bar and its menus, so the click closes the open menu and is
    // left for others to handle.
    pointAt(700, 500);
    click();
    EXPECT_EQ(edit->_dBoxA, 0);
    EXPECT_EQ(bar->_actualMenu, nullptr);
    EXPECT_EQ(mouse->leftPressed, 1); // not consumed: nothing of the bar was hit
}

TEST_F(MenuBarTest, MissingThemeAndFontGiveNotices)
{
    const String layout = write(u"n.gui", u"BAR lone {\n FONT = nofont\n MENU \"a\" {\n  COMMAND = \"x|X|gone\"\n }\n}\n");
    const ThemePtr savedLast = lastTheme;
    // lastTheme is shared by all layouts. It is emptied so that a bar without TEMAT finds no
    // theme, and put back right after loading so that later tests are not affected.
    lastTheme = nullptr;
    std::shared_ptr<TGui> other;
    const std::string out = capture([&] { other = loadGui(layout); });
    lastTheme = savedLast;
    EXPECT_NE(out.find(notice("No theme asigned for bar object!")), std::string::npos);
    EXPECT_NE(out.find(notice("Nie znaleziono czcionki : nofont")), std::string::npos);
    // The third part of a command names its font. When that font is missing, the notice quotes the
    // whole command text.
    EXPECT_NE(out.find(notice("Nie znaleziono czcionki : x|X|gone")), std::string::npos);
    const auto lone = std::dynamic_pointer_cast<TBelka>(other->findItem(u"lone"));
    ASSERT_TRUE(lone);
    // With neither theme nor font, a frame and a draw must still run through without touching the
    // absent images.
    capture([&] {
        step(*other);
        lone->draw(0, 0);
    });
}
