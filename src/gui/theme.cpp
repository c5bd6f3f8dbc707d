/*
 * Loads the pictures and colours a theme file names and keeps the finished themes in lists for
 * lookup by id. Fixed key tables tie each picture to an array index and, for window and scroll-bar
 * pieces, to the point by which it is drawn, so drawing code needs the index alone. loadTheme
 * works inside the theme's own folder, since picture names are relative to it. createTheme
 * registers the result with the gui, if given, and globally; findTheme searches in that order.
 */
#include "gui/theme.h"

#include "core/config.h"
#include "core/num_util.h"
#include "core/strings.h"

std::list<ThemePtr> guiThemes;
ThemePtr lastTheme;
ThemePtr windowTheme;

namespace {

// The image named at value index 0 of `key`; none for a missing key or file.
plat::Image themeImage(const TKDFFile& file, StringView key)
{
    const String path = file.getString(key, 0);
    if (path.empty()) {
        return nullptr;
    }
    return plat::loadImage(path, plat::DEFAULT_IMAGE_FLAGS);
}

std::shared_ptr<TRGB> themeColour(const TKDFFile& file, StringView key)
{
    return createRGB(truncToInt(file.getFloat(key, 0)), truncToInt(file.getFloat(key, 1)),
                     truncToInt(file.getFloat(key, 2)));
}

enum class Anchor { AsLoaded, Right, RightBottom, Bottom, MidTop, MidBottom, Centre };

// The handle is the point of the image that lands on the drawing coordinates: a piece 16 wide with
// Right, drawn at x 300, ends at 300 and starts at 284. Half widths are whole pixels, so 15 gives
// 7.
void anchor(const plat::Image& img, Anchor where)
{
    if (!img) {
        return;
    }
    const auto w = static_cast<float>(plat::imageWidth(img));
    const auto h = static_cast<float>(plat::imageHeight(img));
    const auto halfW = static_cast<float>(plat::imageWidth(img) / 2);
    switch (where) {
    case Anchor::AsLoaded:
        break;
    case Anchor::Right:
        plat::setImageHandle(img, w, 0);
        break;
    case Anchor::RightBottom:
        plat::setImageHandle(img, w, h);
        break;
    case Anchor::Bottom:
        plat::setImageHandle(img, 0, h);
        break;
    case Anchor::MidTop:
        plat::setImageHandle(img, halfW, 0);
        break;
    case Anchor::MidBottom:
        plat::setImageHandle(img, halfW, h);
        break;
    case Anchor::Centre:
        plat::midHandleImage(img);
        break;
    }
}

struct ImageKey {
    std::u16string_view key;
    Anchor where;
};

// The window frame, in oknoImg order; each handle puts the piece's outer
// corner where it is drawn.
constexpr ImageKey windowKeys[9] = {
    {u"TEMAT::OKNO::leftUp", Anchor::AsLoaded},     {u"TEMAT::OKNO::Up", Anchor::AsLoaded},
    {u"TEMAT::OKNO::rightUp", Anchor::Right},       {u"TEMAT::OKNO::right", Anchor::Right},
    {u"TEMAT::OKNO::rightdown", Anchor::RightBottom}, {u"TEMAT::OKNO::down", Anchor::Bottom},
    {u"TEMAT::OKNO::leftdown", Anchor::Bottom},     {u"TEMAT::OKNO::left", Anchor::AsLoaded},
    {u"TEMAT::OKNO::srodek", Anchor::AsLoaded},
};

constexpr std::u16string_view barKeys[3] = {u"TEMAT::BELKA::lewo", u"TEMAT::BELKA::srodek",
                                            u"TEMAT::BELKA::prawo"};
constexpr std::u16string_view rectKeys[9] = {u"TEMAT::BELKA::LU", u"TEMAT::BELKA::U",  u"TEMAT::BELKA::RU",
                                             u"TEMAT::BELKA::R",  u"TEMAT::BELKA::RD", u"TEMAT::BELKA::D",
                                             u"TEMAT::BELKA::LD", u"TEMAT::BELKA::L",  u"TEMAT::BELKA::Middle"};
// The indices are those TSuwak draws by. Each piece is centred across, which makes the bar's x its
// centre line; the bottom pieces hang from their lower edge.
constexpr ImageKey suwakKeys[6] = {
    {u"TEMAT::SUWAK::pasekGora", Anchor::MidTop},  {u"TEMAT::SUWAK::pasekSrodek", Anchor::MidTop},
    {u"TEMAT::SUWAK::pasekDol", Anchor::MidBottom}, {u"TEMAT::SUWAK::suwakGora", Anchor::MidTop},
    {u"TEMAT::SUWAK::suwakSrodek", Anchor::MidTop}, {u"TEMAT::SUWAK::suwakDol", Anchor::MidBottom},
};
constexpr std::u16string_view suwakButtonKeys[2] = {u"TEMAT::SUWAK::przyciskGora", u"TEMAT::SUWAK::przyciskDol"};

} // namespace

void TTheme::loadTheme(const String& path)
{
    // The order matters: the theme file is opened and its real path resolved while the old folder
    // still applies, as path may be relative to it. Only then does the folder change for the
    // pictures, and at the end it is put back for later loads.
    remPath = plat::currentDir();
    const auto file = loadConfigFile(path);
    plat::changeDir(plat::extractDir(plat::realPath(path)));
    loadWindowGFX(*file);
    loadBelkaGFX(*file);
    plat::changeDir(remPath);
}

void TTheme::loadWindowGFX(const TKDFFile& file)
{
    // Keys and pictures are paired by index, so reordering windowKeys moves pieces around the
    // frame.
    for (size_t i = 0; i < oknoImg.size(); ++i) {
        oknoImg[i] = themeImage(file, windowKeys[i].key);
        anchor(oknoImg[i], windowKeys[i].where);
    }
}

void TTheme::loadBelkaGFX(const TKDFFile& file)
{
    for (size_t i = 0; i < bar.size(); ++i) {
        bar[i] = themeImage(file, barKeys[i]);
    }
    // Without a middle picture barHeight keeps its earlier value.
    if (bar[1]) {
        barHeight = plat::imageHeight(bar[1]);
    }
    textRGB = themeColour(file, u"TEMAT::BELKA::textRGB");
    outLineRGB = themeColour(file, u"TEMAT::BELKA::outLineRGB");
    backRGB = themeColour(file, u"TEMAT::BELKA::backRGB");
    for (size_t i = 0; i < rect.size(); ++i) {
        rect[i] = themeImage(file, rectKeys[i]);
    }
}

void TTheme::loadSuwakGFX(const TKDFFile& file)
{
    for (size_t i = 0; i < _suwakImg.size(); ++i) {
        suwakUrl[i] = file.getString(suwakButtonKeys[i], 0);
        // Cleared first, so that a missing or unusable picture does not leave an earlier button in
        // place.
        _suwakImg[i] = nullptr;
        if (suwakUrl[i].empty()) {
            continue;
        }
        // Loaded once to measure, then cut into its four button states.
        const plat::Image whole = plat::loadImage(suwakUrl[i]);
        // Below 4 pixels the frame width would come out as 0. A strip of 80 by 20 gives four
        // frames of 20 by 20; with 83 the last 3 columns go unused.
        if (!whole || plat::imageWidth(whole) < 4) {
            continue;
        }
        _suwakImg[i] = plat::loadAnimImage(suwakUrl[i], plat::imageWidth(whole) / 4, plat::imageHeight(whole), 0, 4);
        anchor(_suwakImg[i], Anchor::Centre);
    }
    for (size_t i = 0; i < suwak.size(); ++i) {
        suwak[i] = themeImage(file, suwakKeys[i].key);
        anchor(suwak[i], suwakKeys[i].where);
    }
}

ThemePtr TTheme::createFromList(const String& name, const LayoutEntries& entries, TGui* gui)
{
    // The first URL entry wins; later ones are not read.
    for (const TSimpleEntry& entry : entries) {
        if (upper(entry._typ) == u"URL") {
            return createTheme(name, entry._value, gui);
        }
    }
    showError(u"No path for theme file!");
    return nullptr;
}

ThemePtr createTheme(const String& name, const String& path, TGui* gui)
{
    auto theme = std::make_shared<TTheme>();
    theme->loadTheme(path);
    // Names are not checked for duplicates: a second theme of the same name is added behind the
    // first, and findTheme returns the earlier one within a list.
    theme->id = upper(name);
    if (gui) {
        gui->_themes.push_back(theme);
    }
    guiThemes.push_back(theme);
    lastTheme = theme;
    return theme;
}

ThemePtr findTheme(const String& id, const TGui* gui)
{
    // A gui's own theme hides a global one of the same id. The second loop lets a gui also use
    // themes created elsewhere; with a null gui the first loop already covers the global list.
    for (const auto& theme : gui ? gui->_themes : guiThemes) {
        if (theme && equalsNoCase(theme->id, id)) {
            return theme;
        }
    }
    for (const auto& theme : guiThemes) {
        if (theme && equalsNoCase(theme->id, id)) {
            return theme;
        }
    }
    return nullptr;
}
