// Skins of the framed widgets: the nine window-frame images, the menu bar's
// pieces and colours, and scroll-bar images, read from a theme file whose
// image paths are relative to the file. Themes live for the whole run; a
// missing file or key gives a theme without those images (never a null theme).
#pragma once

#include "gui/gui.h"
#include "gui/gui_object.h"
#include "platform/platform.h"

#include <array>
#include <list>
#include <memory>

class TKDFFile;

class TTheme {
public:
    virtual ~TTheme() = default;

    String id;
    // 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom, 6 bottom-left, 7 left, 8 centre
    std::array<plat::Image, 9> oknoImg;
    // track top, middle, bottom, then thumb top, middle, bottom
    std::array<plat::Image, 6> suwak;
    std::array<String, 2> suwakUrl;
    std::array<plat::Image, 2> _suwakImg; // up and down buttons, 4 frames each
    std::array<plat::Image, 3> bar;       // menu bar left end, middle, right end
    std::array<plat::Image, 9> rect;      // drop-down box, same order as oknoImg
    int barHeight = 0;
    std::shared_ptr<TRGB> backRGB;
    std::shared_ptr<TRGB> textRGB;
    std::shared_ptr<TRGB> outLineRGB;
    String remPath;

    // Reads the file with the working folder set to the file's own folder,
    // then restores the folder.
    virtual void loadTheme(const String& path);
    virtual void loadBelkaGFX(const TKDFFile& file);
    virtual void loadSuwakGFX(const TKDFFile& file);
    virtual void loadWindowGFX(const TKDFFile& file);

    // A THEME declaration: the first URL entry names the file; without one a
    // notice and null.
    static std::shared_ptr<TTheme> createFromList(const String& name, const LayoutEntries& entries, TGui* gui);
};

using ThemePtr = std::shared_ptr<TTheme>;

// Every theme created, in creation order, and the newest of them.
extern std::list<ThemePtr> guiThemes;
extern ThemePtr lastTheme;
// The common window skin, created by the first loading part.
extern ThemePtr windowTheme;

// A new theme with id `name` upper-cased, appended to the container's themes
// (when given) and to guiThemes; it becomes lastTheme.
ThemePtr createTheme(const String& name, const String& path, TGui* gui = nullptr);
// The first theme with this id (case ignored), in the container's themes (in
// guiThemes without one) and then in guiThemes; null when none.
ThemePtr findTheme(const String& id, const TGui* gui = nullptr);
