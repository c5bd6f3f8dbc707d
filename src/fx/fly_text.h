// Bitmap-font text that flies in along a curve, rests, and flies back; and the
// two label helpers every screen draws its bitmap-font texts with.
#pragma once

#include "platform/ustring.h"

#include <list>
#include <memory>

struct TRGB;
class TBMFont;

class TFlyText {
public:
    float x = 0, y = 0; // drawn centred on x at y
    float x1 = 0, y1 = 0;
    float x2 = 0, y2 = 0;
    float mx = 0, my = 0;
    float px1 = 0, py1 = 0, px2 = 0, py2 = 0; // the flight in, kept for the flight back
    float per = 0;
    std::shared_ptr<TRGB> _rgb; // null draws white
    String state;               // "", "START", "END" or "BACK"
    String q;
    int time = 0; // clock ms at which the current flight begins
    std::shared_ptr<TBMFont> font;

    virtual ~TFlyText() = default;

    virtual void draw();
    // Zero spacing, centred on x or left edge at x; the settings stay on the font.
    // A null font draws nothing.
    static void drawMyText(const String& text, int x, int y, const std::shared_ptr<TBMFont>& font, int centred);
    // The right end of the text centred on x (x for a null font).
    static int textEnd(const String& text, int x, int y, const std::shared_ptr<TBMFont>& font, int centred);
    virtual void _updateStart();
    virtual void _updateBack();
    virtual void _updateMyParticles();
    virtual void update();
    virtual void start(float x1, float y1, float x2, float y2, float mx, float my, int delay);
    virtual void getBack(int delay);
};

using TFlyTextList = std::list<std::shared_ptr<TFlyText>>;
using FlyTextList = std::shared_ptr<TFlyTextList>;

// The live fly texts; the win screen replaces it with a fresh list.
extern FlyTextList flyTexts;

std::shared_ptr<TFlyText> createFlyText(const String& text, const std::shared_ptr<TBMFont>& font);
void updateFlyTexts();
void drawFlyTexts();
void setupFlyTexts();
