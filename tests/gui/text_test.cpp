// Text drawing, FONT declarations, text labels and the text entry. The
// built-in font measures 6 pixels a letter and 10 a line.
#include "gui/text.h"
#include "gui/vex_font.h"
#include "gui_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>
#include <vector>

namespace {

using namespace guitest;
using Draw = std::tuple<String, float, float>;

// Reduces the draw log to texts and their positions, in drawing order. Rectangles, colours and
// alpha are left out.
std::vector<Draw> textDraws()
{
    std::vector<Draw> out;
    for (const auto& d : hl::drawLog()) {
        if (d.kind == hl::DrawCall::TextDraw)
            out.emplace_back(d.text, d.x, d.y);
    }
    return out;
}

// Font, scale and draw log belong to the platform and carry over from earlier tests, so tests that
// expect exact pixels start here. A null font selects the built-in one.
void useDefaultFont()
{
    plat::setImageFont(nullptr);
    plat::setScale(1, 1);
    hl::clearDrawLog();
}

// One call of drawTextBox with its expected result: height is the returned total, and draws lists
// each text with its position. The box top is y 50 in all cases.
struct BoxCase {
    const char* what;
    String text;
    int x;
    float width;
    String align;
    int gap;
    int height;
    std::vector<Draw> draws;
};

// GoogleTest finds this function by its name and signature and uses it to print the parameter.
// Without it a failing case would show up as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TextBoxTest, WrapsAndAligns)
{
    const BoxCase& c = GetParam();
    useDefaultFont();
    EXPECT_EQ(drawTextBox(c.text, c.x, 50, c.width, c.align, 0, nullptr, c.gap), c.height);
    EXPECT_EQ(textDraws(), c.draws);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxTest,
    ::testing::Values(
        BoxCase{"an empty text is one empty line", u"", 0, 100, u"LEFT", 0, 10, {{u"", 0, 50}}},
        BoxCase{"greedy lines", u"aaa bbb ccc", 0, 50, u"left", 0, 20, {{u"aaa bbb", 0, 50}, {u"ccc", 0, 60}}},
        BoxCase{"the line gap adds to every line", u"aaa bbb ccc", 0, 50, u"LEFT", 4, 28,
                {{u"aaa bbb", 0, 50}, {u"ccc", 0, 64}}},
        BoxCase{"right", u"ab cd", 10, 100, u" right ", 0, 10, {{u"ab cd", 80, 50}}},
        BoxCase{"center", u"ab cd", 10, 100, u"CENTER", 0, 10, {{u"ab cd", 45, 50}}},
        BoxCase{"an unknown word is left", u"ab cd", 10, 100, u"middle", 0, 10, {{u"ab cd", 10, 50}}},
        BoxCase{"justify spreads a wrapped line, the last line is left", u"aaaa aaa aaa bbbb", 0, 100, u"JUSTIFY",
                0, 20, {{u"aaaa", 0, 50}, {u"aaa", 44, 50}, {u"aaa", 82, 50}, {u"bbbb", 0, 60}}},
        BoxCase{"justify puts 8 after a lone word", u"aaaaaaaaaaaa bb", 0, 80, u"JUSTIFY", 0, 20,
                {{u"aaaaaaaaaaaa", 0, 50}, {u"bb", 0, 60}}},
        BoxCase{"a word wider than the box stands alone", u"abcdefghijkl xy", 0, 30, u"LEFT", 0, 20,
                {{u"abcdefghijkl", 0, 50}, {u"xy", 0, 60}}}));

TEST(TextTail, DrawsTheLongestTailThatFits)
{
    useDefaultFont();
    // The two dots count toward the width: "..ghij" is 36 wide, and one more letter would make 42.
    EXPECT_EQ(drawTextTail(u"abcdefghij", 5, 7, 40), u"..ghij");
    // Not even the dots, 12 wide, fit here. The empty text is still drawn, which is why the log
    // below has two entries.
    EXPECT_EQ(drawTextTail(u"abcdefghij", 5, 7, 5), u"");
    EXPECT_EQ(textDraws(), (std::vector<Draw>{{u"..ghij", 5, 7}, {u"", 5, 7}}));
    EXPECT_EQ(fitTextTail(u"abcdefghij", 40), u"..abcdefghij");
    EXPECT_EQ(fitTextTail(u"abc", 100), u"abc");
}

TEST(OutlinedText, ShadowOutlineThenText)
{
    useDefaultFont();
    drawOutlinedText(u"abcd", 100, 20, createRGB(250, 200, 10), createRGB(5, 6, 7), u"center", 0.5f, 1);
    const auto& log = hl::drawLog();
    ASSERT_EQ(log.size(), 6u);
    // The text is 24 wide, so centring it on 100 puts it at x 88. The shadow is drawn first at 3
    // pixels right and down, then four copies one pixel off on the diagonals, and the text last so
    // that it covers them.
    const float at[6][2] = {{91, 23}, {87, 19}, {89, 19}, {87, 21}, {89, 21}, {88, 20}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log[i].x, at[i][0]) << i;
        EXPECT_EQ(log[i].y, at[i][1]) << i;
    }
    EXPECT_EQ(log[0].r, 0);
    EXPECT_FLOAT_EQ(log[0].alpha, 0.3f);
    EXPECT_EQ(log[1].r, 5);
    EXPECT_FLOAT_EQ(log[1].alpha, 0.5f);
    EXPECT_EQ(log[5].r, 250);
    hl::clearDrawLog();
    // Null colours are accepted, and the text then falls back to 255. With the last argument 0 the
    // shadow is left out, so five draws remain and the text is at index 4.
    drawOutlinedText(u"abcd", 100, 20, nullptr, nullptr, u"nowhere", 1.f, 0);
    ASSERT_EQ(hl::drawLog().size(), 5u);
    EXPECT_EQ(hl::drawLog()[4].x, 0);
    EXPECT_EQ(hl::drawLog()[4].r, 255);
}

class TextLayoutTest : public GuiFixture {
protected:
    String fontPath() const { return plat::realPath(u"gfx/fonts/Comfortaa-Bold.ttf"); }
};

TEST_F(TextLayoutTest, FontDeclarations)
{
    TGui gui;
    const String path = write(u"f.gui", u"FONT big {\n SIZE = 30\n URL = \"" + fontPath() +
                                            u"\"\n}\nFONT none {\n URL = missing.ttf\n}\nFONT bare {\n SIZE = 9\n}\n");
    const std::string out = capture([&] { gui.Load(path); });
    // The font with a missing file gives two notices, one for the file and one for the path that
    // is then absent; the font without a URL gives only the second. Neither is added to the
    // layout.
    EXPECT_EQ(out, notice("Nie moge znalezc czcionki : missing.ttf") + notice("Nie podano scierzki do czcionki.") +
                       notice("Nie podano scierzki do czcionki."));
    ASSERT_EQ(gui._fonts.size(), 1u);
    auto big = TVEXFont::getByID(u"BIG", &gui);
    ASSERT_TRUE(big && big->_font);
    plat::setImageFont(big->_font);
    // Compares heights measured at sizes 30 and 12, which shows that SIZE reached the loaded font
    // without relying on exact metrics.
    const int bigH = plat::textHeight(u"A");
    plat::setImageFont(plat::loadImageFont(fontPath(), 12));
    EXPECT_GT(bigH, plat::textHeight(u"A"));
    // Fonts are looked up in a given layout; without one the result is null.
    EXPECT_EQ(TVEXFont::getByID(u"big", nullptr), nullptr);
}

TEST_F(TextLayoutTest, LabelDeclarations)
{
    write(u"t.txt", u"one\ntwo\nthree\n");
    TGui gui;
    const String path = write(
        u"l.gui", u"TEXT ref {\n TXT = [t.txt|3]\n POSITION = \"10 20 300\"\n ALIGN = center\n RGB = \"1 2 3\"\n"
                  u" SHADOW = \"4 5 6\"\n}\n"
                  u"TEXT one {\n TXT = [\n ALIGN = middle\n FONT = nofont\n VISIBLE = false\n}\n"
                  u"TEXT plain {\n RGB = \"-1 0 0\"\n ACTIVE = no\n}\n");
    const std::string out = capture([&] { gui.Load(path); });
    EXPECT_EQ(out, notice("Nie znaleziono czcionki : nofont"));
    auto ref = gui.getItemAs<TText>(u"ref");
    // [t.txt|3] takes the third line of the file, counting from 1.
    EXPECT_EQ(ref->_txt, u"three");
    EXPECT_EQ(ref->_align, TEXT_ALIGN_CENTER);
    EXPECT_EQ(ref->dim->x, 10);
    // The third number of POSITION is the width at which the text wraps.
    EXPECT_EQ(ref->dim->w, 300);
    EXPECT_EQ(ref->rgb->b, 3);
    EXPECT_EQ(ref->_shadow, 1);
    EXPECT_EQ(ref->shRGB->r, 4);
    auto one = gui.getItemAs<TText>(u"one");
    // A lone bracket is not a file reference and stays as literal text.
    EXPECT_EQ(one->_txt, u"[");
    // The word middle is not a known alignment, so the label keeps the left default.
    EXPECT_EQ(one->_align, TEXT_ALIGN_LEFT);
    EXPECT_EQ(one->_font, nullptr);
    EXPECT_EQ(one->_v, 0);
    auto plain = gui.getItemAs<TText>(u"plain");
    // A negative red value means no colour, so no colour object is kept.
    EXPECT_EQ(plain->rgb, nullptr);
    EXPECT_EQ(plain->_a, 0);
    // Without POSITION the width is so large that the text practically never wraps.
    EXPECT_EQ(plain->dim->w, 10000000);
}

TEST(TextLabel, DrawsShadowThenTextAndKeepsItsHeight)
{
    useDefaultFont();
    auto label = createText(u"t", u"aaa bbb ccc", 10, 20, 50, nullptr, u"LEFT");
    label->shRGB = createRGB(1, 2, 3);
    label->_shadow = 1;
    label->rgb = createRGB(200, 100, 50);
    label->draw(5, 0);
    EXPECT_EQ(label->dim->h, 20);
    const auto& log = hl::drawLog();
    // The text wraps into two lines, and all shadow lines come before the text lines. With the
    // draw offset of 5, the text is at 10 + 5 = 15 and the shadow one pixel further right.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].x, 16);
    EXPECT_EQ(log[0].r, 1);
    EXPECT_EQ(log[2].x, 15);
    EXPECT_EQ(log[2].r, 200);

    label->_txt = u"a";
    label->_alpha = 0;
    hl::clearDrawLog();
    label->draw(0, 0);
    EXPECT_TRUE(hl::drawLog().empty());
    // A label with alpha 0 is neither drawn nor measured, so it keeps the height of its former two
    // lines. countH measures on demand and gives 10 for the new text.
    EXPECT_EQ(label->dim->h, 20);
    label->setAlign(u"justify");
    EXPECT_EQ(label->_align, TEXT_ALIGN_JUSTIFY);
    label->setAlign(u"middle");
    // An unknown word leaves the alignment set before; it does not fall back to left.
    EXPECT_EQ(label->_align, TEXT_ALIGN_JUSTIFY);
    EXPECT_EQ(label->countH(), 10);
}

class TextEntryTest : public GuiFixture {};

TEST_F(TextEntryTest, TakesOneCharacterPerFrame)
{
    auto entry = createTextEntry(u"e", nullptr, 0, 0, 300, 3, createRGB(255, 255, 255));
    entry->_v = 0; // hidden entries type too
    step(*entry);
    hl::typeChar(plat::key::Backspace);
    // Backspace on an empty text does nothing.
    step(*entry);
    EXPECT_EQ(entry->_txt, u"");
    for (const int ch : {'a', 'b', 'c', 'd'})
        hl::typeChar(ch);
    step(*entry);
    EXPECT_EQ(entry->_txt, u"a");
    // One waiting character is taken in each frame. The third of these frames takes d, but the
    // limit of 3 characters keeps it out of the text.
    for (int i = 0; i < 3; ++i)
        step(*entry);
    EXPECT_EQ(entry->_txt, u"abc");
    hl::typeChar(plat::key::Enter);
    step(*entry);
    // Enter raises the click for one frame and adds nothing to the text.
    EXPECT_EQ(entry->_clicked, 1);
    EXPECT_EQ(entry->_txt, u"abc");
    step(*entry);
    EXPECT_EQ(entry->_clicked, 0);
    hl::typeChar(plat::key::Backspace);
    step(*entry);
    EXPECT_EQ(entry->_txt, u"ab");
}

TEST_F(TextEntryTest, DrawsTheTailAndACursorWhenActive)
{
    useDefaultFont();
    auto entry = createTextEntry(u"e", nullptr, 10, 20, 40, 25, createRGB(255, 255, 255));
    entry->setTxt(u"abcdefghij");
    entry->draw(0, 0);
    const auto& log = hl::drawLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, u"..ghij");
    EXPECT_EQ(log[1].kind, hl::DrawCall::RectDraw);
    // The cursor stands 2 pixels after the shown tail, which is 36 wide, not after the full text.
    // It is one letter wide and one line high.
    EXPECT_EQ(log[1].x, 10 + 36 + 2);
    EXPECT_EQ(log[1].w, 6);
    EXPECT_EQ(log[1].h, 10);
    // An inactive entry still draws its text but no cursor.
    entry->_a = 0;
    entry->setTxt(u"ab");
    hl::clearDrawLog();
    entry->draw(0, 0);
    ASSERT_EQ(hl::drawLog().size(), 1u);
    EXPECT_EQ(hl::drawLog()[0].text, u"ab");
}

TEST_F(TextEntryTest, EnterReportsTheEntryAsClickedInItsLayout)
{
    TGui gui;
    gui.Load(write(u"e.gui", u"TEXTENTRY name {\n POSITION = \"0 0 200\"\n WIDTH = 12\n}\n"));
    auto entry = gui.getItemAs<TTextEntry>(u"name");
    // For an entry, WIDTH limits the number of characters; the pixel width comes from the third
    // number of POSITION.
    EXPECT_EQ(entry->_maxZnakow, 12);
    EXPECT_EQ(entry->dim->w, 200);
    hl::typeChar(plat::key::Enter);
    step(gui);
    // Enter in the entry counts as a click on it in the layout, and the id is matched without
    // regard to case.
    EXPECT_EQ(gui.clickedItem(u"NAME"), 1);
}

} // namespace
