// A vertical scroll bar drawn from a theme's scroll-bar images, and a list of
// text lines with an optional scroll bar. No layout keyword makes either;
// they are built by their creator functions.
#pragma once

#include "gui/gui_object.h"
#include "gui/gui_selector.h"
#include "platform/platform.h"

#include <list>
#include <memory>

class TTheme;

class TSuwak : public TGuiObject {
public:
    int ilosc = 0;
    int ySuwaka = 0;
    float dlugosc = 0;
    float skala = 0;
    int _dir = 0; // only 0 (vertical) draws and reacts
    std::shared_ptr<TTheme> theme;
    int _over1 = 0, _over2 = 0;
    int _clicked1 = 0, _clicked2 = 0;
    int _holded1 = 0, _holded2 = 0;
    int _suwakHolded = 0, _suwakOver = 0;

    // Thumb length and the stretch of its middle piece; fewer than one item
    // counts as one, so the thumb then fills the track.
    virtual void obliczSkale();
    void updateMe(float dx, float dy) override;
    virtual void updateSuwak(int dx, int dy);
    // Follows the mouse's vertical movement, kept within the track.
    virtual void wyznaczPozycjeY();
    void draw(float dx, float dy) override;
    virtual void drawSuwak(int dx, int dy);
};

std::shared_ptr<TSuwak> createSuwak(const String& id, int x, int y, int h, int ilosc,
                                    const std::shared_ptr<TTheme>& theme);

struct TTextObject {
    String title;
    String id;
};

class TTextList : public TGuiSelector {
public:
    std::shared_ptr<TSuwak> suwak;
    std::list<std::shared_ptr<TTextObject>> listaWpisow;
    std::list<std::shared_ptr<TTextObject>> _listaWidocznych;
    int start = 0;
    int endInt = 0;
    std::shared_ptr<TTextObject> overedOption;
    std::shared_ptr<TTextObject> clickedOption;
    std::shared_ptr<TRGB> sec_rgb = std::make_shared<TRGB>();
    plat::ImageFont _font;

    void updateMe(float dx, float dy) override;
    virtual void stworzListeWidocznych();
    virtual void addText(const String& id, const String& title);
    // The last line index that the rectangle shows (lines 0 to 100 are counted).
    virtual void _getEndInt();
    // There is no declaration form: always null.
    static std::shared_ptr<TTextList> createFromList();
    void draw(float dx, float dy) override;
    // Sets the highlight colour, not the text colour.
    void setRGB(int r, int g, int b) override;

private:
    int _shownStart = 0;
};

std::shared_ptr<TTextList> createTextList(const String& id, int x, int y, int w, int h, int r, int g, int b,
                                          const plat::ImageFont& font, int visible, int active);
