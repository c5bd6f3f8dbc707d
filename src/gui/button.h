// The clickable widget of every screen, in seven kinds: image kinds (plain,
// schema-animated, blended highlight, four-state hard or cross-faded) and text
// kinds (swelling text, letter wave). Clicks come through the widget base;
// each kind adds its own look and motion. Fixed tables (letter scales, the
// animation table) take what fits and give a notice for the rest.
#pragma once

#include "gui/gui.h"
#include "gui/gui_object.h"
#include "platform/platform.h"

#include <array>
#include <memory>

// Button kinds (`TButton::_typ`), named as the TYP values of layout files.
enum ButtonKind : int {
    SIMPLE_BUTTON = 0,
    ANIM_BUTTON = 1,
    BLEND_BUTTON = 2,
    FSTEP_BUTTON = 3,
    TEXT_BUTTON = 4,
    TEXT_SPEC_BUTTON1 = 5,
    FSTEP_BLEND_BUTTON = 6,
};

constexpr int MAX_BUTTON_ANIMS = 10;
constexpr int MAX_ANIM_FRAMES = 100;
constexpr int MAX_SPEC_TEXT = 200;

// Animation table of an ANIM_BUTTON: up to 10 named frame sequences of up to
// 100 frame numbers (1-based positions in the strip).
struct TAnimData {
    std::array<std::array<int, MAX_ANIM_FRAMES>, MAX_BUTTON_ANIMS> frameN{};
    std::array<int, MAX_BUTTON_ANIMS> frames{};
    std::array<int, MAX_BUTTON_ANIMS> maxFrames{};
    int anims = 0;
    std::array<String, MAX_BUTTON_ANIMS> animName;
    int animFrames = 0;
    int animTime = 0;
    std::array<int, MAX_BUTTON_ANIMS> frameDelta{}; // ms per frame of each animation

    // Slot of the upper-cased name; a notice and 0 when no slot holds it.
    int getAnimByName(const String& name);
    // The slot holding the name, or the first free one; a notice and 0 when all are taken.
    int dodajNazwe(const String& name);
    // The largest frame number stored (also kept in animFrames).
    int liczbaKlatek();
    // Appends a frame number to animation `index`; beyond 100 a notice and nothing stored.
    void addFrame(int index, int frameNumber);
};

// One named animation of the animation widget.
struct TVEXAnim {
    String id;
    std::array<int, MAX_ANIM_FRAMES> frame{};
    int maxFrames = 0;
    int interwal = 0;
    int loop = 0;
};

class TButton : public TGuiObject {
public:
    TButton();

    plat::Image _image;
    plat::ImageFont _font;
    int _typ = SIMPLE_BUTTON;
    int _dir = 0;
    std::shared_ptr<TRGB> outLine;
    TAnimData _animData;
    int frames = 0;
    int aktAnim = 0;
    int aktFrame = 0;
    int _activeFlag = 0;
    int _overFlag = 0;
    int _unactiveFlag = 0;
    int _animNormal = 0;
    int _animActive = 0;
    int _animOver = 0;
    int _animUnActive = 0;
    float _buttonAlpha = 1.0f;
    float _dButtonAlpha = 1.0f;
    float _buttonScale = 1.0f;
    float _dButtonScale = 1.0f;
    String _txt;
    std::array<float, MAX_SPEC_TEXT> _textScale;
    float _chrN = 0;
    std::array<float, MAX_SPEC_TEXT> _dTextScale{};
    int _wykonano = 0;
    float _textWidth = 0;
    float _textHeight = 0;
    float _bigText = 2.0f;
    float _old4StepB = 0;
    float _new4StepB = 0;
    float _oldAlpha = 0;
    float _newAlpha = 0;

    void draw(float dx, float dy) override;
    void countDims() override { CountDims(); }
    void countDims2() override;
    void updateMe(float dx, float dy) override;

    // Rectangle from the anchor dim.x, dim.y; call after moving the button.
    void CountDims();
    void setDeltaTime(int ms, int index);
    void interpretujSchemat(const String& schema, int dir);
    void updateScaleAndAlpha();
    void sprawdzAnimacje();
    void animUpdate();
    void playAnim(const String& name);
    void drawMyTextSpec(const String& text, int px, int py);

    // A button from a BUTTON declaration; null (after a notice) for an
    // unknown TYP or a button that cannot be built.
    static std::shared_ptr<TButton> CreateFromList(const String& name, const LayoutEntries& entries, TGui* gui);

private:
    void updateTextSpec();
    void updateFStepBlend();
    int fourStepFrame() const;
};

using ButtonPtr = std::shared_ptr<TButton>;

// Creators. A missing image gives a notice and a button that draws nothing;
// an ANIM_BUTTON whose schema has no frame numbers gives a notice and null.
ButtonPtr createSimpleButton(const String& id, const plat::Image& image, int x, int y, int visible = 1,
                             int active = 1);
ButtonPtr createSimpleButton(const String& id, const String& path, int x, int y, int visible = 1, int active = 1);
ButtonPtr createAnimButton(const String& id, const String& path, int x, int y, const String& schema, int dir,
                           int visible = 1, int active = 1);
ButtonPtr createBlendButton(const String& id, const String& path, int x, int y, int dir, int visible = 1,
                            int active = 1);
ButtonPtr createFStepButton(const String& id, const String& path, int x, int y, int dir, int visible = 1,
                            int active = 1);
// colour null: white; outline null: none.
ButtonPtr createTextButton(const String& id, const String& text, const plat::ImageFont& font, int x, int y,
                           const std::shared_ptr<TRGB>& colour, const std::shared_ptr<TRGB>& outline,
                           int visible = 1, int active = 1);
// colour null: only the outline is drawn; outline null: none.
ButtonPtr createTextSpecButton(const String& id, const String& text, const plat::ImageFont& font, int x, int y,
                               const std::shared_ptr<TRGB>& colour, const std::shared_ptr<TRGB>& outline,
                               int visible = 1, int active = 1);
ButtonPtr createFStepBlendButton(const String& id, const String& path, int x, int y, int dir, int visible = 1,
                                 int active = 1);
