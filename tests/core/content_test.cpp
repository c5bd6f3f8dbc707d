// The shipped game data: every file that a data file, a layout or the code
// names is there and loads with the game's own loaders, and the data files
// keep the form their readers rely on. A broken or missing asset fails here
// instead of showing up in play. Runs in the source game/ folder.
#include "core/config.h"
#include "gui/bmfont.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/vex_font.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps carriage returns in the text, so the form checks can find them. A file that
// can't be opened gives an empty string, which configFormProblems then reports as lacking its last
// line feed.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower has undefined behaviour for a negative
    // char, and bytes above 127 are negative where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool hasExt(const std::string& path, std::initializer_list<const char*> exts)
{
    // The extension keeps its dot and is lowercased, so "A.PNG" matches ".png". The entries in
    // exts must therefore be lower case and start with a dot.
    const std::string ext = lower(fs::path(path).extension().string());
    return std::any_of(exts.begin(), exts.end(), [&](const char* e) { return ext == e; });
}

// Files under `folder` (relative to game/) with one of the extensions, sorted.
std::vector<std::string> filesUnder(const std::string& folder, std::initializer_list<const char*> exts)
{
    std::vector<std::string> out;
    // The directory iterator throws on a folder that doesn't exist. Returning an empty list leaves
    // it to the tests to demand a minimum number of files.
    if (!fs::exists(folder))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && hasExt(e.path().string(), exts))
            out.push_back(e.path().generic_string());
    // Directory order is unspecified, so sorting keeps the order of failures the same from run to
    // run.
    std::sort(out.begin(), out.end());
    return out;
}

// Problems with a configuration text, in the form the game's writer produces
// and its reader needs: line feeds only, a final line feed, braces balanced
// outside quotes, "name {" headers, entries "name = v, v" with one blank after
// "=" and each ",", quoted strings free of braces, "=" and quotes, numbers
// bare, and in every group the entries before the subgroups (the reader
// glues a subgroup's header onto an entry that follows it).
std::vector<std::string> configFormProblems(const std::string& text)
{
    std::vector<std::string> problems;
    if (text.find('\r') != std::string::npos)
        problems.push_back("carriage return in the file");
    if (text.empty() || text.back() != '\n')
        problems.push_back("no line feed after the last line");
    int open = 0, close = 0;
    // The quote state runs across line ends. A quote left open hides every brace up to the next
    // quote, so one stray quote can also show up as a brace imbalance.
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '{')
            ++open;
        else if (!quoted && c == '}')
            ++close;
    }
    if (open != close)
        problems.push_back("braces: " + std::to_string(open) + " open, " + std::to_string(close) + " close");

    // The optional middle part lets a one-character name match, while a longer name may hold
    // blanks inside but not at its ends. "main menu {" passes; "a{" and "a  {" don't, because
    // exactly one blank must stand before the brace.
    static const std::regex header(R"(^[^\s{}="]([^{}="]*[^\s{}="])? \{$)");
    // A number starts with a digit after an optional minus, so -1 and 2.5e-3 pass and .5 doesn't.
    // In "1,2" the comma isn't followed by a blank, so the second value can't match and the whole
    // line is refused. An empty quoted string is allowed.
    static const std::regex entry(
        R"(^[^\s{}="]([^{}="]*[^\s{}="])? = ("[^"{}=]*"|-?[0-9][0-9.eE+-]*)(, ("[^"{}=]*"|-?[0-9][0-9.eE+-]*))*$)");
    // One flag per open group, with the top level at the bottom, tells whether that group has had
    // a subgroup. In "a { c { } b = 1 }", written over separate lines, "c {" sets the flag of a,
    // the first "}" drops the flag of c, and b then finds a's flag set and is reported.
    std::vector<bool> hadSubgroup{false};
    std::istringstream lines(text);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ++n;
        const std::string where = "line " + std::to_string(n) + " '" + line + "': ";
        // Only tabs count as indentation. A line indented with blanks keeps them in body and fails
        // the patterns, which don't let a name start with a blank.
        const size_t start = line.find_first_not_of('\t');
        const std::string body = start == std::string::npos ? "" : line.substr(start);
        if (body.empty())
            continue;
        if (body == "}") {
            // The top-level flag is never popped, so a surplus "}" can't empty the stack and make
            // back() invalid. The brace totals above report the imbalance.
            if (hadSubgroup.size() > 1)
                hadSubgroup.pop_back();
            continue;
        }
        if (body.back() == '{') {
            if (!std::regex_match(body, header))
                problems.push_back(where + "group header not of the form 'name {'");
            // The parent's flag must be set before the new group's flag is pushed, since back()
            // refers to the new group from then on. This happens even when the header is
            // malformed, to keep the nesting right for the following lines.
            hadSubgroup.back() = true;
            hadSubgroup.push_back(false);
            continue;
        }
        if (body.find('=') != std::string::npos) {
            if (!std::regex_match(body, entry))
                problems.push_back(where + "entry not of the form 'name = value, value'");
            if (hadSubgroup.back())
                problems.push_back(where + "entry after a subgroup of the same group");
            continue;
        }
        problems.push_back(where + "neither a group, an entry nor a closing brace");
    }
    return problems;
}

// Walks the tree depth first, a group's own values before those of its subgroups, and passes on
// values without the names of their entries.
void forEachValue(const TKDFGroup& group, const std::function<void(const String&)>& fn)
{
    for (const auto& e : group._listaWpisow)
        for (const auto& v : e->_value)
            fn(v);
    for (const auto& g : group._listaGrup)
        forEachValue(*g, fn);
}

// Loads a file the data names with the loader the game uses for its kind.
// Returns "" when it loads, else what went wrong.
std::string loadProblem(const std::string& path)
{
    const String p = fromUtf8(path);
    if (plat::fileType(p) != 1)
        return "missing";
    if (hasExt(path, {".png", ".jpg", ".jpeg", ".bmp", ".tga"}))
        return plat::loadImage(p) ? "" : "does not decode as an image";
    if (hasExt(path, {".ogg", ".wav"})) {
        // The folder decides how a sound is loaded: a path with "/music/" in it is opened as a
        // track, as the sound list test does for its tracks, and any other as an effect.
        const bool music = path.find("/music/") != std::string::npos;
        const auto snd = plat::loadSound(p, music);
        if (!snd)
            return "does not decode as a sound";
        // A sound can decode and still hold nothing to play, so a length of zero is a problem of
        // its own.
        return plat::soundLength(snd) > 0 ? "" : "has no length";
    }
    // The size 12 is arbitrary here; only whether the font loads is looked at.
    if (hasExt(path, {".ttf", ".otf"}))
        return plat::loadImageFont(p, 12) ? "" : "does not load as a font";
    if (hasExt(path, {".fnt"})) {
        // The bitmap font loader takes the folder, with its closing slash, and the file name as
        // two arguments, so the path is split again.
        const fs::path fp(path);
        auto font = TBMFont::Create(fromUtf8(fp.parent_path().generic_string() + "/"), fromUtf8(fp.filename().string()));
        return font && font->isLoaded() ? "" : "does not parse as a bitmap font";
    }
    // Other kinds, such as .txt and .gui, are checked only for being there. Their contents are
    // covered by the tests that walk the themes and the layouts.
    return "";
}

// Judges by the extension alone, so a value with a misspelt extension is taken for plain text and
// not checked.
bool namesAFile(const std::string& v)
{
    return hasExt(v, {".png", ".jpg", ".jpeg", ".bmp", ".tga", ".ogg", ".wav", ".ttf", ".otf", ".fnt", ".gui", ".txt",
                      ".dat", ".lvl"});
}

// Every value of a configuration file that names a file, resolved against `base`.
std::vector<std::string> namedFiles(const std::string& configPath, const std::string& base)
{
    // Names are returned in file order and with repeats. An empty base leaves them relative to the
    // working folder; with base "gfx/gui/window" the value "a.png" becomes "gfx/gui/window/a.png".
    std::vector<std::string> out;
    auto file = loadConfigFile(fromUtf8(configPath));
    forEachValue(*file->_grupa, [&](const String& v) {
        const std::string s = toUtf8(trim(v));
        if (namesAFile(s))
            out.push_back(base.empty() ? s : base + "/" + s);
    });
    return out;
}

struct GuiToken {
    std::string text;
    bool quoted;
};

// The layout's tokens as the layout reader cuts them (blanks, tabs and line
// feeds outside quotes separate; quotes are dropped).
std::vector<GuiToken> guiTokens(const std::string& text)
{
    std::vector<GuiToken> out;
    std::string cur;
    bool quoted = false, wasQuoted = false;
    // An empty token counts only if quotes were seen, so "" survives as a value while a run of
    // blanks yields nothing. Resetting wasQuoted keeps the mark from leaking into the next token.
    auto flush = [&] {
        if (!cur.empty() || wasQuoted)
            out.push_back({cur, wasQuoted});
        cur.clear();
        wasQuoted = false;
    };
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            wasQuoted = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            flush();
        } else {
            cur += c;
        }
    }
    // The last token may end with the text and not with a blank, so it has to be flushed here.
    flush();
    return out;
}

// Files a layout names: the values of its GFX and URL keys, relative to the layout.
std::vector<std::string> guiNamedFiles(const std::string& guiPath)
{
    std::vector<std::string> out;
    const auto toks = guiTokens(readFile(guiPath));
    const std::string dir = fs::path(guiPath).parent_path().generic_string();
    // Looks at three tokens at a time: key, "=", value. The bound is written as i + 2 because
    // size() - 2 would wrap around for a layout with fewer than two tokens. A key written as
    // "url=x" is a single token and isn't found, which is why the layout test insists on blanks
    // around "=".
    for (size_t i = 0; i + 2 < toks.size(); ++i) {
        const std::string key = lower(toks[i].text);
        if ((key == "gfx" || key == "url") && toks[i + 1].text == "=")
            out.push_back(dir + "/" + toks[i + 2].text);
    }
    return out;
}

std::vector<std::string> layoutFiles() { return filesUnder("gfx/gui", {".gui"}); }

// Theme files: the common window skin and every one a layout names.
std::vector<std::string> themeFiles()
{
    // The set removes duplicates, but only if equal files have equal spelling. A layout in
    // gfx/gui/options naming "../window/temat1.txt" gives "gfx/gui/options/../window/temat1.txt",
    // which normalizing turns into the entry already present.
    std::set<std::string> out{"gfx/gui/window/temat1.txt"};
    for (const auto& gui : layoutFiles())
        for (const auto& f : guiNamedFiles(gui))
            if (hasExt(f, {".txt"}))
                out.insert(fs::path(f).lexically_normal().generic_string());
    return {out.begin(), out.end()};
}

std::vector<std::string> configFiles()
{
    // Themes live outside data/ but are written in the same format, so they go through the same
    // form check.
    auto files = filesUnder("data", {".dat", ".lvl"});
    for (const auto& t : themeFiles())
        files.push_back(t);
    return files;
}

} // namespace

TEST(Content, ConfigurationFilesKeepTheWritersForm)
{
    const auto files = configFiles();
    // Guards against an empty run. From a wrong working folder only the fixed window theme would
    // be listed, one entry, and the test stops here.
    ASSERT_GE(files.size(), 3u);
    for (const auto& path : files) {
        SCOPED_TRACE(path);
        for (const auto& p : configFormProblems(readFile(path)))
            ADD_FAILURE() << p;
        // The form check reads text only. Loading the file as well shows that the real reader
        // finds at least one group in it.
        EXPECT_FALSE(loadConfigFile(fromUtf8(path))->_grupa->_listaGrup.empty()) << "reads as empty";
    }
}

TEST(Content, TheFormCheckCatchesWhatTheReaderMisreads)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // The first case is the good one, with nesting, a negative number and blank lines; the others
    // must give at least one problem. Only whether the list is empty is compared, so a case may
    // trip several rules, as the carriage returns do.
    const Case cases[] = {
        {"a {\n\tb = \"x\", 2\n\tc {\n\t\td = -1\n\t}\n\n}\n\n", true},
        {"a {\r\n\tb = 1\r\n}\r\n", false},      // carriage returns
        {"a {\n\tb = 1\n}", false},               // no final line feed
        {"a {\n\tb = 1\n", false},                // unbalanced
        {"a {\n\tb=1\n}\n", false},               // no blanks around "="
        {"a {\n\tb = 1,2\n}\n", false},           // no blank after ","
        {"a {\n\tb = x\n}\n", false},             // unquoted text
        {"a {\n\tb = \"x=y\"\n}\n", false},       // "=" inside a value
        {"a {\n\tc {\n\t}\n\tb = 1\n}\n", false}, // entry after a subgroup
        {"a{\n\tb = 1\n}\n", false},              // header without its blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(configFormProblems(c.text).empty(), c.ok) << c.text;
}

TEST(Content, EveryFileADataFileNamesLoads)
{
    // Counts names, not distinct files, to prove that the loops found something. The minimum is
    // 65: 37 for the 30 effects and 7 tracks that the sound list test asks for, 7 icicles, and the
    // 21 theme pieces that the window theme test asks for.
    size_t checked = 0;
    for (const auto& path : filesUnder("data", {".dat", ".lvl"}))
        for (const auto& f : namedFiles(path, "")) {
            SCOPED_TRACE(path + " names " + f);
            EXPECT_EQ(loadProblem(f), "");
            ++checked;
        }
    for (const auto& theme : themeFiles())
        for (const auto& f : namedFiles(theme, fs::path(theme).parent_path().generic_string())) {
            SCOPED_TRACE(theme + " names " + f);
            EXPECT_EQ(loadProblem(f), "");
            ++checked;
        }
    // the sound list, the icicles and the window theme at least
    EXPECT_GE(checked, 37u + 7u + 21u);
}

TEST(Content, WindowThemeHasEveryPiece)
{
    // An empty string counts as a missing piece. The entries are looked up by full path, so a
    // piece moved to another group fails even if its name is unchanged.
    auto theme = loadConfigFile(u"gfx/gui/window/temat1.txt");
    for (const char* key : {"OKNO::leftUp", "OKNO::Up", "OKNO::rightUp", "OKNO::right", "OKNO::rightdown", "OKNO::down",
                            "OKNO::leftdown", "OKNO::left", "OKNO::srodek", "BELKA::lewo", "BELKA::srodek",
                            "BELKA::prawo", "BELKA::LU", "BELKA::U", "BELKA::RU", "BELKA::R", "BELKA::RD", "BELKA::D",
                            "BELKA::LD", "BELKA::L", "BELKA::Middle"})
        EXPECT_NE(theme->getString(u"TEMAT::" + fromUtf8(key)), u"") << key;
    // the window's nine pieces stretch cleanly only with square corners of one size
    const auto corner = plat::loadImage(u"gfx/gui/window/" + theme->getString(u"TEMAT::OKNO::leftUp"));
    for (const char* key : {"OKNO::rightUp", "OKNO::rightdown", "OKNO::leftdown"}) {
        // The upper left corner is the yardstick. Each of the other three has to match it in both
        // width and height, so a single odd corner is reported by its key.
        const auto img = plat::loadImage(u"gfx/gui/window/" + theme->getString(u"TEMAT::" + fromUtf8(key)));
        EXPECT_EQ(plat::imageWidth(img), plat::imageWidth(corner)) << key;
        EXPECT_EQ(plat::imageHeight(img), plat::imageHeight(corner)) << key;
    }
}

TEST(Content, SoundListDeclaresEverySoundAndTrackThatIsPlayed)
{
    auto file = loadConfigFile(u"data/globalSnd.dat");
    // The count is read as a float and cut to an int. Records are numbered from 1, so a count of 2
    // covers sound1 and sound2, and a record above the count is not looked at.
    const int sounds = static_cast<int>(file->getFloat(u"globalSnd::sounds"));
    std::set<std::string> ids;
    for (int i = 1; i <= sounds; ++i) {
        const String n = u"globalSnd::sound" + toStr(i);
        // Effect ids are lowercased before the comparison, so "Click" in the list satisfies
        // "click" below.
        ids.insert(lower(toUtf8(file->getString(n + u"::id"))));
        const auto snd = plat::loadSound(file->getString(n + u"::url"));
        // An assertion, not an expectation, because the length below is asked of this sound. The
        // first effect that doesn't load therefore ends the test.
        ASSERT_TRUE(snd) << toUtf8(file->getString(n + u"::url"));
        EXPECT_LE(plat::soundLength(snd), 2000) << "effects are short: " << toUtf8(file->getString(n + u"::id"));
    }
    for (const char* id : {"click", "menu", "put1", "put2", "plates", "lancuch1", "lancuch2", "bonus1", "bonus2",
                           "bonus3", "begin1", "begin2", "bomb1", "bomb2", "bomb3", "cross-long1", "cross-long2",
                           "cross-long1d", "cross-long2d", "particle1", "particle2", "particle3", "particle4",
                           "particle5", "wir1", "wir2", "fly1", "fly2", "fly3", "fly4"})
        EXPECT_TRUE(ids.count(id)) << id;

    // tracks 1 to 7 are loaded whatever the count says; each must be there
    std::set<std::string> tracks;
    // Track ids are collected as written, without lowercasing, so "main menu" and "level-summary"
    // have to be spelled exactly so in the list.
    for (int n = 1; n <= 7; ++n) {
        const String m = u"globalSnd::music" + toStr(n);
        tracks.insert(toUtf8(file->getString(m + u"::id")));
        const auto snd = plat::loadSound(file->getString(m + u"::url"), true);
        ASSERT_TRUE(snd) << n;
        EXPECT_GE(plat::soundLength(snd), 20000) << "a music loop of some length: " << n;
    }
    // Seven entries in the set mean seven different ids. Two tracks sharing an id, or two that
    // both lack one, would collapse into one entry and leave six.
    EXPECT_EQ(tracks.size(), 7u);
    EXPECT_TRUE(tracks.count("main menu"));
    EXPECT_TRUE(tracks.count("level-summary"));
}

TEST(Content, PicturesTheCodeNamesLoad)
{
    // These paths are written out by hand because the scan of data files and layouts can't find
    // names that stand only in code. A picture added there has to be added here too.
    std::vector<std::string> paths = {
        "gfx/pixel.png",
        "gfx/gui/loading/back.jpg", "gfx/gui/loading/loading.png", "gfx/gui/loading/false.png",
        "gfx/gui/loading/true.png",
        "gfx/gui/options/bulb_off.png", "gfx/gui/options/bulb_on.png",
        "gfx/effects/volum04.png", "gfx/effects/volum05.png", "gfx/effects/santa.png",
        "gfx/particles/snow0.png", "gfx/particles/snow1.png", "gfx/particles/snow2.png",
    };
    for (const char* f : {"eng_go", "eng_ready", "star", "star2", "ball", "eng_excellent", "eng_terrific",
                          "eng_spectacular", "eng_great", "eng_noMatch", "eng_times_up", "plus_10", "plus_5",
                          "plus_1", "plus_3", "dym", "star_cash", "usun", "oczko"})
        paths.push_back(std::string("gfx/particles/") + f + ".png");
    // Nine numbered plates in each of two colours, 18 pictures in all, numbered from 1.
    for (int k = 1; k <= 9; ++k) {
        paths.push_back("gfx/particles/plate_purple_" + std::to_string(k) + ".png");
        paths.push_back("gfx/particles/plate_gold_" + std::to_string(k) + ".png");
    }
    for (const auto& p : paths) {
        SCOPED_TRACE(p);
        EXPECT_EQ(loadProblem(p), "");
    }
    // the screens that show them are 800x600, and the one-pixel probe is one pixel
    const auto back = plat::loadImage(u"gfx/gui/loading/back.jpg");
    EXPECT_EQ(plat::imageWidth(back), 800);
    EXPECT_EQ(plat::imageHeight(back), 600);
    const auto pixel = plat::loadImage(u"gfx/pixel.png");
    EXPECT_EQ(plat::imageWidth(pixel), 1);
    EXPECT_EQ(plat::imageHeight(pixel), 1);
    // the bulbs stand 18 pixels apart in their rows
    EXPECT_LE(plat::imageWidth(plat::loadImage(u"gfx/gui/options/bulb_on.png")), 18);
}

TEST(Content, BitmapFontsParseAndFitTheirLayouts)
{
    struct Case {
        const char* file;
        int step; // the fixed per-letter step of the win screen, 0 for free text
    };
    for (const Case c : {Case{"whitesmall_22.fnt", 0}, Case{"fontex.fnt", 16}, Case{"fontex2.fnt", 20},
                         Case{"tutorial.fnt", 0}}) {
        SCOPED_TRACE(c.file);
        ::testing::internal::CaptureStdout();
        // Standard output is captured only around the load. The search for BLAD then catches a
        // complaint that was printed while the font still reports itself as loaded.
        auto font = TBMFont::Create(u"gfx/fonts/", fromUtf8(c.file));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("BLAD"), std::string::npos) << out;
        // Assertions guard the steps that would otherwise use a null font or index an empty list;
        // plain expectations let the remaining checks go on.
        ASSERT_TRUE(font && font->isLoaded());
        EXPECT_EQ(font->BMFVersion, 3);
        ASSERT_FALSE(font->BMFImage.empty());
        EXPECT_TRUE(font->BMFImage[0]);
        ASSERT_FALSE(font->Id.empty());
        EXPECT_EQ(font->Id[0], 32) << "the first glyph is the space";
        // Covers codes 33 to 126, the printable ASCII characters after the space. A result of 0
        // fails as well as a negative one.
        for (char ch = 33; ch < 127; ++ch)
            EXPECT_GT(font->FindChar(ch), 0) << "glyph for " << ch;
        if (c.step > 0)
            for (size_t g = 0; g < font->Id.size(); ++g) {
                const int code = font->Id[g];
                // Only digits and unaccented letters are held to the step; punctuation may be
                // wider.
                const bool letter = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
                                    (code >= 'a' && code <= 'z');
                if (!letter)
                    continue;
                // The four broad letters may exceed the step by a quarter: 20 pixels for a step of
                // 16, and 25 for a step of 20.
                const bool wide = code == 'M' || code == 'W' || code == 'm' || code == 'w';
                EXPECT_LE(TBMFont::SignedShort(font->XAdvance[g]), wide ? c.step + c.step / 4 : c.step)
                    << static_cast<char>(code);
            }
    }
}

TEST(Content, LayoutsKeepTheirTokensApartAndLoadCleanly)
{
    const auto layouts = layoutFiles();
    // Without this check an empty or missing layout folder would let the loop run zero times and
    // the test pass.
    ASSERT_FALSE(layouts.empty());
    for (const auto& path : layouts) {
        SCOPED_TRACE(path);
        const std::string text = readFile(path);
        EXPECT_EQ(text.find('\r'), std::string::npos) << "line feeds only";
        bool quoted = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                quoted = !quoted;
                // The state has just been toggled, so quoted is true only at an opening quote. The
                // closing quote of a value isn't mistaken for the start of an empty one.
                EXPECT_FALSE(quoted && i + 1 < text.size() && text[i + 1] == '"') << "empty quoted value at " << i;
                continue;
            }
            // Inside quotes braces and "=" are ordinary text and need no blanks around them.
            if (quoted || (c != '{' && c != '}' && c != '='))
                continue;
            // The start and the end of the text count as blanks. In "a{" the brace has a letter
            // before it and is reported with its byte position.
            const bool before = i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]));
            const bool after = i + 1 == text.size() || std::isspace(static_cast<unsigned char>(text[i + 1]));
            EXPECT_TRUE(before && after) << "'" << c << "' not standing apart at " << i;
        }
        for (const auto& f : guiNamedFiles(path)) {
            SCOPED_TRACE(f);
            EXPECT_EQ(loadProblem(f), "");
        }

        ::testing::internal::CaptureStdout();
        // The loader's complaints are read from its output, since a layout can come back as an
        // object even though a part of it failed. The font and picture checks below look at the
        // result itself.
        auto gui = loadGui(fromUtf8(path));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("BLAD"), std::string::npos) << out;
        EXPECT_EQ(out.find("Couldn't load"), std::string::npos) << out;
        for (const auto& font : gui->_fonts)
            EXPECT_TRUE(font->_font) << toUtf8(font->_id);
        for (const auto& w : gui->_listaObiektow) {
            auto button = std::dynamic_pointer_cast<TButton>(w);
            // The cast gives null for widgets that aren't buttons, which are skipped. The two text
            // button types are exempt from having a picture.
            if (button && button->_typ != TEXT_BUTTON && button->_typ != TEXT_SPEC_BUTTON1) {
                EXPECT_TRUE(button->_image) << toUtf8(button->_id);
            }
        }
    }
}

TEST(Content, SettingsLayoutProvidesItsWidgets)
{
    auto gui = loadGui(u"gfx/gui/options/options.gui");
    // Only the presence of the ids is checked, not the kind of widget. Expectations let one run
    // list every id that is missing.
    for (const char16_t* id : {u"on", u"off", u"ok", u"plus1", u"minus1", u"plus2", u"minus2"})
        EXPECT_TRUE(gui->findItem(id)) << toUtf8(id);
}

TEST(Content, BoardPicturesHaveTheSizesAndFramesTheCataloguesCut)
{
    // The tile catalogue stands for all three: without it the whole test is skipped, including the
    // bonus and blink checks below.
    if (plat::fileType(u"data/tiles.dat") != 1)
        GTEST_SKIP() << "no board catalogues yet";
    const char16_t* sizeKeys[] = {u"img64x64", u"img50x50", u"img42x42", u"img32x32"};
    // Paired with sizeKeys by index, so the two arrays must keep the same order and length: index
    // 1 is img50x50 and 50.
    const int sizes[] = {64, 50, 42, 32};
    auto tiles = loadConfigFile(u"data/tiles.dat");
    const int kinds = static_cast<int>(tiles->getFloat(u"tiles::i"));
    EXPECT_GE(kinds, 6);
    for (int n = 1; n <= kinds; ++n)
        for (int k = 0; k < 4; ++k) {
            // Builds keys such as tiles::tile3::img50x50, one for each size of each kind.
            const String path = tiles->getString(u"tiles::tile" + toStr(n) + u"::" + sizeKeys[k]);
            const auto img = plat::loadImage(path);
            SCOPED_TRACE(toUtf8(path));
            ASSERT_TRUE(img);
            EXPECT_EQ(plat::imageWidth(img), sizes[k]);
            EXPECT_EQ(plat::imageHeight(img), sizes[k]);
        }
    // bonus pictures and the blink are cut into 42x42 frames whatever their size key says
    auto bonusy = loadConfigFile(u"data/bonusy.dat");
    for (int n = 1; n <= static_cast<int>(bonusy->getFloat(u"bonusy::i")); ++n) {
        const String rec = u"bonusy::bonus" + toStr(n) + u"::";
        const int frames = static_cast<int>(bonusy->getFloat(rec + u"frames"));
        EXPECT_GE(frames, 1);
        for (const char16_t* key : sizeKeys) {
            const auto img = plat::loadImage(bonusy->getString(rec + key));
            SCOPED_TRACE(toUtf8(bonusy->getString(rec + key)));
            ASSERT_TRUE(img);
            // Each division drops the remainder before the product is taken, so only whole frames
            // count. A 130x84 sheet gives 3 * 2 = 6 frames, and the 4 spare columns add nothing.
            EXPECT_GE(plat::imageWidth(img) / 42 * (plat::imageHeight(img) / 42), frames);
        }
    }
    auto backs = loadConfigFile(u"data/tilebacks.dat");
    for (int k = 0; k < 4; ++k) {
        // Blink keys count from 0 to 3, unlike the tile and bonus records, which start at 1. Nine
        // whole frames are needed, for example a sheet of 126x126 or 378x42.
        const auto blink = plat::loadImage(backs->getString(u"tilesets::blink_" + toStr(k)));
        ASSERT_TRUE(blink) << k;
        EXPECT_GE(plat::imageWidth(blink) / 42 * (plat::imageHeight(blink) / 42), 9) << k;
    }
}
