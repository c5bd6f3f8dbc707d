/*
 * Checks how layout text becomes widgets and how the finished layout behaves. The text is first
 * cut into one token list per declaration, then the tokens are read as key, equals sign and value,
 * and known types become widgets kept in file order. Most tests write a small file, load it while
 * capturing the output, and compare notices and widgets; later ones drive update with scripted
 * input. Lookups by id ignore case and return a harmless widget when nothing fits, so screens can
 * use the result without testing it.
 */
#include "core/global_snd.h"
#include "game/options.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/theme.h"
#include "gui_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using namespace guitest;

struct TokenCase {
    const char* what;
    String text;
    std::vector<TokenList> declarations;
};

void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.what;
}

class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

// Compares whole token lists, one for each declaration. The closing brace of a declaration is
// dropped while nested ones stay, and the opening brace is a token of its own only when it stands
// apart from the name.
TEST_P(TokenizerTest, CutsDeclarations)
{
    TGui gui;
    EXPECT_EQ(gui.stworzListyTokenow(GetParam().text), GetParam().declarations) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TokenizerTest,
    ::testing::Values(
        TokenCase{"blanks, tabs and line feeds separate",
                  u"BUTTON\tb1 {\n  TYP = TEXT_BUTTON\n}\n",
                  {{u"BUTTON", u"b1", u"{", u"TYP", u"=", u"TEXT_BUTTON"}}},
        TokenCase{"quotes keep inner blanks and lose outer ones",
                  u"BUTTON b { POSITION = \"  400 300 \" TXT = \"a\tb\nc\" }",
                  {{u"BUTTON", u"b", u"{", u"POSITION", u"=", u"400 300", u"TXT", u"=", u"a\tb\nc"}}},
        TokenCase{"quotes may stand inside a token", u"A x { K = ab\"c d\"e }",
                  {{u"A", u"x", u"{", u"K", u"=", u"abc de"}}},
        TokenCase{"an empty quoted value gives no token", u"A x { K = \"\" L = 1 }",
                  {{u"A", u"x", u"{", u"K", u"=", u"L", u"=", u"1"}}},
        TokenCase{"carriage returns are stripped", u"A x {\r\n K = 1\r\n}\r\nB y {\r\n}\r\n",
                  {{u"A", u"x", u"{", u"K", u"=", u"1"}, {u"B", u"y", u"{"}}},
        TokenCase{"nested braces stay in the declaration", u"BAR b { M \"File\" { C = x } } T t { }",
                  {{u"BAR", u"b", u"{", u"M", u"File", u"{", u"C", u"=", u"x", u"}"}, {u"T", u"t", u"{"}}},
        TokenCase{"an unclosed last declaration is kept", u"A x { K = 1 } B y { L = 2",
                  {{u"A", u"x", u"{", u"K", u"=", u"1"}, {u"B", u"y", u"{", u"L", u"=", u"2"}}},
        TokenCase{"a brace written against a name is part of it", u"A x{ K = 1 }",
                  {{u"A", u"x{", u"K", u"=", u"1", u"}"}}},
        TokenCase{"the last token needs no separator", u"A x { K = last", {{u"A", u"x", u"{", u"K", u"=", u"last"}}},
        TokenCase{"nothing but blanks", u" \n\t ", {}}));

class LayoutTest : public GuiFixture {
protected:
    std::shared_ptr<TGui> load(const String& text)
    {
        const String path = write(u"layout.gui", text);
        return loadGui(path);
    }
    // Gives null both for an unknown id and for a widget that is not a button, since findItem does
    // not substitute one.
    std::shared_ptr<TButton> button(const TGui& gui, const String& id) const
    {
        return std::dynamic_pointer_cast<TButton>(gui.findItem(id));
    }
};

TEST_F(LayoutTest, EntryWithoutEqualsTakesTheNextTokenAsValue)
{
    std::shared_ptr<TGui> gui;
    // After POSITION the reader expects an equals sign and finds 10, which it reports and passes
    // over. The value is then 20, so x is 20 and y is 0. Reading goes on correctly at TXT.
    const std::string out = capture([&] {
        gui = load(u"BUTTON b { TYP = TEXT_BUTTON POSITION 10 20 TXT = Hi }");
    });
    EXPECT_EQ(out, notice("Nieprawidlowy wpis :10"));
    const auto b = button(*gui, u"b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->dim->x, 20.f);
    EXPECT_EQ(b->dim->y, 0.f);
    EXPECT_EQ(b->_txt, u"Hi");
}

TEST_F(LayoutTest, EmptyQuotedValueShiftsTheReading)
{
    // TXT = "" leaves no value token, so POSITION becomes TXT's value and the rest shifts.
    std::shared_ptr<TGui> gui;
    // The remaining equals sign and 5 6 no longer form an entry, so 5 6 is reported. The button is
    // still created from what was read before.
    const std::string out = capture([&] {
        gui = load(u"BUTTON b { TYP = TEXT_BUTTON TXT = \"\" POSITION = \"5 6\" }");
    });
    EXPECT_EQ(out, notice("Nieprawidlowy wpis :5 6"));
    const auto b = button(*gui, u"b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->_txt, u"POSITION");
}

TEST_F(LayoutTest, DanglingKeyIsReportedAndDropped)
{
    std::shared_ptr<TGui> gui;
    // LONELY is the last token, with neither sign nor value after it. It must be reported without
    // reading past the end, and the entries before it must survive.
    const std::string out = capture([&] { gui = load(u"BUTTON b { TYP = TEXT_BUTTON TXT = ok LONELY"); });
    EXPECT_EQ(out, notice("Nieprawidlowy wpis :LONELY"));
    ASSERT_TRUE(button(*gui, u"b"));
    EXPECT_EQ(button(*gui, u"b")->_txt, u"ok");
}

TEST_F(LayoutTest, KeepsDeclarationOrderAndSkipsUnknownTypesSilently)
{
    std::shared_ptr<TGui> gui;
    const std::string out = capture([&] {
        gui = load(u"button first { TYP = TEXT_BUTTON }\n"
                   u"GADGET g { A = 1 }\n"
                   u"BUTTON second { TYP = TEXT_BUTTON }\n"
                   u"BUTTON FIRST { TYP = TEXT_BUTTON POSITION = \"7 7\" }\n");
    });
    EXPECT_EQ(out, "");
    std::vector<String> ids;
    for (const auto& w : gui->_listaObiektow) {
        ids.push_back(w->_id);
    }
    EXPECT_EQ(ids, (std::vector<String>{u"first", u"second", u"FIRST"}));
    // Lookups ignore case and find the earlier of two equal ids.
    EXPECT_EQ(gui->getItem(u"First")->dim->x, 0.f);
}

TEST_F(LayoutTest, UnknownButtonTypeCreatesNothing)
{
    std::shared_ptr<TGui> gui;
    const std::string out = capture([&] {
        // Key names ignore case, but the value of TYP does not: text_button is refused with a
        // notice and the next declaration is still read.
        gui = load(u"BUTTON a { TYP = text_button }\nBUTTON b { TYP = TEXT_BUTTON }\n");
    });
    EXPECT_EQ(out, notice("Unknown button type : 'text_button' !"));
    ASSERT_EQ(gui->_listaObiektow.size(), 1u);
    EXPECT_FALSE(gui->findItem(u"a"));
}

TEST_F(LayoutTest, MissingFileGivesAnEmptyLayoutThatIsSafeToUse)
{
    // The notice shows the full path, so the relative name must be resolved from a known folder.
    plat::changeDir(dir);
    std::shared_ptr<TGui> gui;
    const std::string out = capture([&] { gui = loadGui(u"nope/menu.gui"); });
    EXPECT_EQ(out, notice("Plik : " + toUtf8(plat::realPath(dir + u"/nope/menu.gui")) + " nie istenieje!"));
    ASSERT_TRUE(gui);
    EXPECT_TRUE(gui->_listaObiektow.empty());

    // Everything a screen does to a widget that is not there reaches nothing.
    EXPECT_FALSE(gui->findItem(u"play"));
    gui->getItem(u"play")->setState(1, 1);
    gui->getItem(u"play")->dim->x = 100;
    gui->getItem(u"play")->countDims();
    gui->getItemAs<TButton>(u"play")->CountDims();
    gui->getItemAs<TButton>(u"play")->_txt = u"x";
    // The state set above has not stuck: a widget handed out for a missing id does not carry
    // changes over to the next lookup. The list must also stay empty, so lookups add nothing to
    // it.
    EXPECT_EQ(gui->getItem(u"play")->_v, 0);
    step(*gui);
    gui->draw();
    EXPECT_EQ(gui->clickedItem(u"play"), 0);
    EXPECT_TRUE(gui->_listaObiektow.empty());
}

TEST_F(LayoutTest, GetItemAsGivesAnInertWidgetForAnotherKind)
{
    auto gui = createGui();
    auto plain = std::make_shared<TGuiObject>();
    plain->_id = u"w";
    gui->addItem(plain);
    // A null item is dropped, which keeps the list at one entry and spares the loops over it a
    // test.
    gui->addItem(nullptr);
    EXPECT_EQ(gui->_listaObiektow.size(), 1u);
    EXPECT_EQ(gui->getItem(u"W"), plain);
    // The id exists but the widget is not a button. The caller gets an inactive button instead of
    // null, and not the stored object under a wrong type.
    const auto asButton = gui->getItemAs<TButton>(u"w");
    ASSERT_TRUE(asButton);
    EXPECT_EQ(asButton->_a, 0);
    EXPECT_NE(std::static_pointer_cast<TGuiObject>(asButton), plain);
}

TEST_F(LayoutTest, NamesInsideALayoutAreRelativeToItsFolder)
{
    plat::createDir(dir + u"/gfx/gui", true);
    image(u"gfx/gui/play.png", 40, 20);
    write(u"gfx/gui/menu.gui", u"BUTTON play { GFX = play.png POSITION = \"100 50\" }");
    plat::createDir(dir + u"/elsewhere");
    // The current folder is deliberately not the layout's own. play.png can then be found only if
    // names are resolved from the folder of menu.gui, and the old folder must be back afterwards.
    // The 40 by 20 image centred on 100, 50 gives 80 for the left edge and 60 for the bottom.
    plat::changeDir(dir + u"/elsewhere");
    const String before = plat::currentDir();

    std::shared_ptr<TGui> gui;
    const std::string out = capture([&] { gui = loadGui(u"../gfx/gui/menu.gui"); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(plat::currentDir(), before);
    EXPECT_EQ(gui->_myPath, plat::realPath(dir + u"/gfx/gui/menu.gui"));
    EXPECT_EQ(gui->remPath, before);
    const auto play = button(*gui, u"play");
    ASSERT_TRUE(play);
    ASSERT_TRUE(play->_image);
    EXPECT_EQ(play->dim->x1, 80.f);
    EXPECT_EQ(play->dim->y2, 60.f);
}

TEST_F(LayoutTest, UpdateReportsClickedAndOverIds)
{
    // Both globals are replaced so that the click sound can be counted. The callback refers to the
    // local list, so the old objects must be restored before the test returns.
    const auto savedSnd = globalSnd;
    const auto savedOptions = options;
    globalSnd = std::make_shared<TGlobalSnd>();
    options = std::make_shared<TOptions>();
    std::vector<String> played;
    globalSnd->onPlay = [&](const String& id) { played.push_back(id); };

    auto gui = load(u"BUTTON a { TYP = TEXT_BUTTON }\nBUTTON b { TYP = TEXT_BUTTON }\n");
    // Both buttons get the same box around the mouse, whatever size their captions have, so one
    // press clicks both of them.
    for (const auto& w : gui->_listaObiektow) {
        *w->dim = TDim{0, 0, 10, 10, 0, 0, 10, 10};
    }
    gui->_listaObiektow.back()->_id = u"A"; // two widgets, one id
    pointAt(5, 5);
    hl::pressButton(1);
    capture([&] { step(*gui); });
    // The later widget sets the reported id, here A. clickedItem ignores case, so it also answers
    // for a.
    EXPECT_EQ(gui->_clicked, u"A");
    EXPECT_EQ(gui->_over, u"A");
    EXPECT_EQ(gui->clickedItem(u"a"), 1);
    EXPECT_EQ(gui->clickedItem(u"b"), 0);
    EXPECT_EQ(played, std::vector<String>{u"click"}); // once per frame, however many were clicked

    // The click lasts for one frame and is gone after the next step, while the over id stays until
    // the mouse leaves.
    hl::releaseButton(1);
    step(*gui);
    EXPECT_EQ(gui->_clicked, u"");
    EXPECT_EQ(gui->_over, u"A");
    pointAt(50, 50);
    step(*gui);
    EXPECT_EQ(gui->_over, u"");
    EXPECT_EQ(played.size(), 1u); // hovering is silent

    globalSnd = savedSnd;
    options = savedOptions;
}

TEST_F(LayoutTest, CtrlLReloadsTheLayoutOnlyWhenEnabled)
{
    const String path = write(u"layout.gui", u"BUTTON a { TYP = TEXT_BUTTON }");
    auto gui = loadGui(path);
    // The file gets a second button after loading, so the number of widgets tells whether a reload
    // took place.
    write(u"layout.gui", u"BUTTON a { TYP = TEXT_BUTTON }\nBUTTON b { TYP = TEXT_BUTTON }");

    guiReloadEnabled = 0;
    // Control stays down through the first two parts; A + 11 is the L key and is pressed anew for
    // each step.
    hl::pressKey(plat::key::LControl);
    hl::pressKey(plat::key::A + 11);
    step(*gui);
    EXPECT_EQ(gui->_listaObiektow.size(), 1u);

    guiReloadEnabled = 1;
    hl::pressKey(plat::key::A + 11);
    step(*gui);
    EXPECT_EQ(gui->_listaObiektow.size(), 2u);

    // L alone does nothing.
    hl::releaseKey(plat::key::LControl);
    // The file is back to one button, so an unwanted reload would lower the count from 2 to 1.
    write(u"layout.gui", u"BUTTON a { TYP = TEXT_BUTTON }");
    hl::pressKey(plat::key::A + 11);
    step(*gui);
    EXPECT_EQ(gui->_listaObiektow.size(), 2u);
}

TEST_F(LayoutTest, ReloadOfARemovedFileKeepsTheWidgets)
{
    const String path = write(u"layout.gui", u"BUTTON a { TYP = TEXT_BUTTON }");
    auto gui = loadGui(path);
    plat::deleteFile(path);
    // The missing file is noticed before the old widgets are dropped, so a running screen keeps
    // its layout.
    const std::string out = capture([&] { gui->reload(); });
    EXPECT_EQ(out, notice("Plik : " + toUtf8(plat::realPath(path)) + " nie istenieje!"));
    EXPECT_EQ(gui->_listaObiektow.size(), 1u);
}

TEST_F(LayoutTest, NestedSubDeclarationsKeepFileOrder)
{
    TGui gui;
    const TokenList tokens = {u"{", u"TITLE", u"=", u"File", u"SUB", u"Recent", u"{", u"COMMAND", u"=", u"a|A",
                              u"}", u"COMMAND", u"=", u"q|Quit", u"}", u"AFTER"};
    size_t pos = 0;
    // pos enters at the opening brace and leaves just past the matching closing one, here at
    // AFTER, index 15. The inner brace at index 10 ends only SUB.
    const auto menu = gui._odbierzDeklaracje(u"MENU", u"File", tokens, pos);
    ASSERT_TRUE(menu);
    EXPECT_EQ(pos, 15u);
    const std::string out = capture([&] { menu->wyprintuj(u">"); });
    EXPECT_EQ(out, ">MENU File\n>   TITLE = File\n>   SUB Recent\n>      COMMAND = a|A\n>   COMMAND = q|Quit\n");

    // The single closing brace belongs to SUB, so MENU never ends. The result is null and pos
    // stands at the end of the list, which lets the caller stop.
    const TokenList unclosed = {u"{", u"TITLE", u"=", u"File", u"SUB", u"Recent", u"{", u"C", u"=", u"x", u"}"};
    pos = 0;
    EXPECT_FALSE(gui._odbierzDeklaracje(u"MENU", u"File", unclosed, pos));
    EXPECT_EQ(pos, unclosed.size());
}

TEST_F(LayoutTest, BarDeclarationsReadNestedBlocksWithoutNotices)
{
    std::shared_ptr<TGui> gui;
    // A bar needs a theme; the newest one serves when it names none.
    const ThemePtr savedTheme = lastTheme;
    // lastTheme is global, so it is put back before the checks. The button after the bar shows
    // that reading resumes at the right token behind the nested block.
    lastTheme = std::make_shared<TTheme>();
    const std::string out = capture([&] {
        gui = load(u"BAR top { POSITION = \"0 0\" MENU \"File\" { COMMAND = save|Save } }\n"
                   u"BUTTON after { TYP = TEXT_BUTTON }");
    });
    lastTheme = savedTheme;
    EXPECT_EQ(out, "");
    EXPECT_TRUE(gui->findItem(u"top"));
    EXPECT_TRUE(gui->findItem(u"after"));
}

} // namespace
