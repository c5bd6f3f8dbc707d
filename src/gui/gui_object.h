// The widget base every layout element derives from, and the rectangle and
// colour value types shared by widgets and screens. A widget's hit test reads
// the current mouse; its alpha and scale move toward their targets by `wzr`
// per frame unit and stop exactly on them.
#pragma once

#include "core/num_util.h"
#include "platform/ustring.h"

#include <memory>

// Widget kind codes; each selects the per-kind update of its class.
constexpr int GUI_CLASS_BUTTON = 0;
constexpr int GUI_CLASS_TEXTLIST = 1;
constexpr int GUI_CLASS_WINDOW = 2;
constexpr int GUI_CLASS_TEXT = 3;
constexpr int GUI_CLASS_ANIM = 7;
constexpr int GUI_CLASS_SUWAK = 8;
constexpr int GUI_CLASS_TEXTENTRY = 9;
constexpr int GUI_CLASS_BELKA = 10;
constexpr int GUI_CLASS_CONTROL = 11;

// True for the kind codes that have a per-kind update (4, 5 and 6 have none).
bool hasKindUpdate(int kind);

struct TRGB {
    int r = 255;
    int g = 255;
    int b = 255;
};

// Only the corners x1..y2 take part in hit tests; `update` derives them from
// x, y, w, h in top-left form (buttons compute centred corners themselves).
struct TDim {
    float x = 0;
    float y = 0;
    float h = 0;
    float w = 0;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;

    void update();
};

std::shared_ptr<TDim> createDim(int x, int y, int w, int h);
std::shared_ptr<TDim> createDimAt(int x, int y);
std::shared_ptr<TRGB> createRGB(int r, int g, int b);

// Fields are public: screens move widgets through `dim` and copy their own
// alpha into `_alpha` / `_dAlpha` every frame.
class TGuiObject {
public:
    TGuiObject();
    virtual ~TGuiObject() = default;

    String _id;
    int _v = 1;
    int _a = 1;
    int _class = GUI_CLASS_BUTTON;
    std::shared_ptr<TDim> dim; // none until the widget's creator gives it one
    float _alpha = 1.0f;
    float _dAlpha = 1.0f;
    float _scale = 1.0f;
    float _dScale = 1.0f;
    std::shared_ptr<TRGB> rgb = std::make_shared<TRGB>(); // none: no colour of its own
    int _over = 0;
    int _clicked = 0;
    int _holded = 0;
    float wzr = 0.03f;
    int _key = 0;

    virtual void move(float dx, float dy);
    // Moves by the whole-pixel difference, so a fractional anchor keeps its fraction.
    virtual void setPosition(int x, int y);
    virtual void clear();
    // Hit test, hot key, per-kind update and ramps; (dx, dy) offsets the hit rectangle.
    virtual void update(float dx, float dy);
    virtual void updateClass(int dx, int dy);
    virtual void updateParams();
    virtual void wygasAlpha();
    virtual void wygasScale();
    virtual void _drawFrame();
    virtual void draw(float dx, float dy);
    virtual void setKey(int code);
    virtual void setRGB(int r, int g, int b);
    virtual void setState(int visible, int active);
    virtual void countDims();
    virtual void countDims2();

    // The per-kind step that `updateClass` calls for kinds that have one.
    virtual void updateMe(float dx, float dy);
};

using GuiObjectPtr = std::shared_ptr<TGuiObject>;

