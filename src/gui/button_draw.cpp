// How each button kind draws itself.
#include "gui/button.h"

#include <algorithm>

namespace {

void setColour(const TRGB& c)
{
    plat::setColor(c.r, c.g, c.b);
}

// The four outline copies go first, then the text itself, each only when its colour is given.
template <class DrawAt>
void drawOutlined(const std::shared_ptr<TRGB>& outline, const std::shared_ptr<TRGB>& colour, int px, int py,
                  DrawAt drawAt)
{
    if (outline) {
        setColour(*outline);
        drawAt(px - 1, py - 1);
        drawAt(px + 1, py - 1);
        drawAt(px - 1, py + 1);
        drawAt(px + 1, py + 1);
    }
    if (colour) {
        setColour(*colour);
        drawAt(px, py);
    }
}

} // namespace

// The alpha and scale set first include the button's own fade and swell. Kinds that must not show
// one of them set it again before drawing, so these setters have to stay ahead of the switch.
void TButton::draw(float dx, float dy)
{
    plat::setAlpha(_alpha * _buttonAlpha);
    plat::setScale(_scale * _buttonScale, _scale * _buttonScale);
    if (rgb) {
        setColour(*rgb);
    }
    const float x = dim->x + dx;
    const float y = dim->y + dy;

    switch (_typ) {
    case SIMPLE_BUTTON:
        plat::setAlpha(_alpha);
        plat::drawImage(_image, x, y, 0);
        break;
    case ANIM_BUTTON: {
        plat::setAlpha(_alpha);
        plat::setScale(_scale, _scale);
        const auto slot = static_cast<size_t>(aktAnim);
        const int position = std::clamp(aktFrame, 0, MAX_ANIM_FRAMES - 1);
        // Schema numbers count from 1 and image frames from 0: frames 3 4 5 at aktFrame 1 read 4
        // and draw image frame 3. An empty sequence reads 0, gives -1 and is raised to frame 0.
        const int frame = _animData.frameN[slot][static_cast<size_t>(position)] - 1;
        plat::drawImage(_image, x, y, std::max(frame, 0));
        break;
    }
    case BLEND_BUTTON:
        plat::setAlpha(_alpha);
        plat::setScale(_scale, _scale);
        plat::drawImage(_image, x, y, 0);
        // The highlight, frame 1, lies over the full-strength base, so _buttonAlpha 0 shows the
        // base alone.
        plat::setAlpha(_alpha * _buttonAlpha);
        plat::drawImage(_image, x, y, 1);
        break;
    case FSTEP_BUTTON:
        plat::setAlpha(_alpha);
        plat::setScale(_scale, _scale);
        plat::drawImage(_image, x, y, fourStepFrame());
        break;
    case FSTEP_BLEND_BUTTON:
        plat::setScale(_scale, _scale);
        // Old and new state are drawn over each other, each with its own weight; the float frame
        // numbers are cut to whole ones.
        plat::setAlpha(_alpha * _oldAlpha);
        plat::drawImage(_image, x, y, static_cast<int>(_old4StepB));
        plat::setAlpha(_alpha * _newAlpha);
        plat::drawImage(_image, x, y, static_cast<int>(_new4StepB));
        break;
    case TEXT_BUTTON:
    case TEXT_SPEC_BUTTON1: {
        plat::setAlpha(_alpha);
        // The font must be set before textWidth and textHeight measure with it.
        plat::setImageFont(_font);
        const float swell = _buttonScale * _scale;
        // The anchor is the middle of the text: at dim->x 400, width 100 and swell 1.5 the text
        // starts at 400 - 75 = 325.
        const int px = static_cast<int>(dim->x - static_cast<float>(plat::textWidth(_txt) / 2) * swell + dx);
        const int py = static_cast<int>(dim->y - static_cast<float>(plat::textHeight(_txt) / 2) * swell + dy);
        if (_typ == TEXT_BUTTON) {
            drawOutlined(outLine, rgb, px, py, [this](int tx, int ty) {
                plat::drawText(_txt, static_cast<float>(tx), static_cast<float>(ty));
            });
        } else {
            drawOutlined(outLine, rgb, px, py, [this](int tx, int ty) { drawMyTextSpec(_txt, tx, ty); });
        }
        break;
    }
    default:
        break;
    }
}

void TButton::drawMyTextSpec(const String& text, int px, int py)
{
    float pen = static_cast<float>(px);
    for (size_t i = 0; i < text.size(); ++i) {
        const String letter(1, text[i]);
        const float scale = i < _textScale.size() ? _textScale[i] : 1.0f;
        plat::setScale(scale, scale);
        // The pen marks the middle of a letter and moves by its unscaled width plus 3, so a
        // swelling letter grows to both sides without pushing its neighbours. A letter 10 wide at
        // scale 2 starts at pen - 10, and the next pen is 13 further on.
        const auto letterW = static_cast<float>(plat::textWidth(letter));
        plat::drawText(letter, pen - letterW * scale / 2, static_cast<float>(py) - _textHeight * scale / 2);
        pen += letterW + 3;
    }
}
