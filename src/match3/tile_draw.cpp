// How one cell draws its back, its idle blink and its tile with shadow, hover
// glow, selection wobble, change cross-fade and chains. Drawing reads the
// cell and changes nothing but the platform's drawing state.
#include "match3/tile.h"

#include "fx/particles.h"

namespace {

// A hover is a hint of light, well below the selection's frame and rocking:
// the glow behind the tile and the brightening over it stay faint.
constexpr float HOVER_GLOW = 0.35f;
constexpr float HOVER_LIGHT = 0.18f;

bool outroState(const String& state)
{
    return state == u"DRAW-BACK" || state == u"DRAW-BACK-END";
}

} // namespace

int TTile::_drawBack()
{
    if (state == u"DRAW" && plat::millisecs() < drawingTime)
        return 0;
    // Only the outro states return 1. They are handled ahead of the available test, so an
    // unavailable cell still draws its back here.
    if (outroState(state)) {
        _drawTileBack_end();
        return 1;
    }
    if (available != 1 || backId() == 0)
        return 0;
    plat::setBlend(plat::ALPHABLEND);
    // matchMe has already put the new back in tileBack. alpha drives both the turn and the size of
    // the old plate: at 1 it is turned by 360 degrees, which looks unturned, so it stands still
    // through the delay; at 0.5 it is half turned and half size.
    if (state == u"DESTROY" && matches != 0 && _lastTileBack) {
        // The old plate spins and shrinks away over the new back as the tile fades.
        plat::setAlpha(backAlpha);
        tileBack->draw(constX, constY, size, backS);
        plat::setAlpha(alpha);
        plat::setRotation(360.f * alpha);
        _lastTileBack->draw(constX, constY, size, alpha);
        plat::setRotation(0.f);
        plat::setScale(1.f, 1.f);
        plat::setAlpha(backAlpha);
        return 0;
    }
    plat::setAlpha(backAlpha);
    plat::setScale(backS, backS);
    plat::setRotation(backR);
    tileBack->draw(constX, constY, size, backS);
    plat::setRotation(0.f);
    if (_rozjasnienie == 1 && backId() > 1)
        _drawBackRozjasnienie();
    plat::setAlpha(backAlpha);
    return 0;
}

void TTile::_drawTileBack_end()
{
    plat::setAlpha(backAlpha);
    plat::setScale(backS, backS);
    if (backId() != 0)
        tileBack->draw(constX, constY, size, backS);
}

void TTile::_drawBackRozjasnienie()
{
    // The same picture is added once more as light, capped at 0.4: a rozA of 0.7 draws at 0.4, one
    // of 0.25 as it is. _drawBack puts alpha back afterwards.
    plat::setAlpha(rozA > 0.4f ? 0.4f : rozA);
    plat::setScale(backS, backS);
    plat::setRotation(backR);
    plat::setBlend(plat::LIGHTBLEND);
    tileBack->draw(constX, constY, size, backS);
    plat::setRotation(0.f);
    plat::setBlend(plat::ALPHABLEND);
}

void TTile::_drawBlink()
{
    if (backId() <= 0 || _blink != 1)
        return;
    plat::setAlpha(backAlpha * 0.5f);
    plat::setBlend(plat::LIGHTBLEND);
    plat::setRotation(backR);
    tileBack->drawBlink(x, y, size, backS, static_cast<int>(blinkFrame));
    plat::setBlend(plat::ALPHABLEND);
}

void TTile::draw()
{
    plat::setBlend(plat::ALPHABLEND);
    if (hide == 1 || hasFlight())
        return; // a flight draws the tile
    // The shadow goes first so that the tile covers it. Its angle is cut to whole degrees, 12.7
    // becoming 12, while the tile itself rocks by the full angle.
    _drawShadow(_isClicked == 1 ? static_cast<float>(static_cast<int>(wobbleAngle())) : 0.f);
    if (outroState(state)) {
        _drawBack_end();
        return;
    }
    if (state == u"CHANGE" || state == u"CHANGE2") {
        _draw_changing();
        return;
    }
    const int glow = _drawPoswiata();
    if (state == u"DRAW" && plat::millisecs() < drawingTime)
        return;
    if (td) {
        if (_isClicked == 1)
            _drawClicked();
        else if (_isOver == 1)
            _drawOver();
        else
            _drawNormal();
    }
    // glow is 1 only when td is set, which makes the td->draw below valid. The strength follows
    // overA: at alpha 1 and overA 0.5 the added light is 0.18 * 0.5 = 0.09, and at overA 0 nothing
    // shows.
    if (glow) {
        plat::setBlend(plat::LIGHTBLEND);
        plat::setAlpha(alpha * HOVER_LIGHT * overA);
        plat::setRotation(_isClicked == 1 ? wobbleAngle() : 0.f);
        td->draw(x, y, size, 0);
        plat::setBlend(plat::ALPHABLEND);
        plat::setRotation(0.f);
    }
    // Chains go last, over the tile, and do not depend on td. The outro and change states have
    // returned before this point, so they are drawn without chains.
    if (_lancuch != 0)
        _drawLancuch();
}

void TTile::_drawShadow(float rot)
{
    if (!td)
        return;
    plat::setBlend(plat::ALPHABLEND);
    plat::setRotation(rot);
    plat::setScale(s, s);
    const int f = static_cast<int>(frame);
    // In CHANGE2 the two shadows share one strength: at changingP 0.25 the old tile's gets 0.75 of
    // alpha and the new one's 0.25.
    if (state == u"CHANGE2") {
        td->drawShadow(x + 3.f, y + 2.f, size, f, alpha * (1.f - changingP));
        if (changingTo)
            changingTo->drawShadow(x + 3.f, y + 2.f, size, f, alpha * changingP);
    } else {
        td->drawShadow(x + 3.f, y + 2.f, size, f, alpha);
    }
}

void TTile::_drawBack_end()
{
    plat::setAlpha(alpha);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(s, s);
    plat::setRotation(backR);
    if (td)
        td->draw(x, y, size, 0);
}

void TTile::_draw_changing()
{
    // In CHANGE the old tile keeps its full alpha underneath while the new one fades in over it by
    // changingP.
    _drawNormal();
    plat::setAlpha(changingP);
    if (changingTo)
        changingTo->draw(x, y, size, 0);
}

int TTile::_drawPoswiata()
{
    if (!td)
        return 0;
    Poswiata::draw(constX, constY, overR, HOVER_GLOW * overA);
    return 1;
}

void TTile::_drawClicked()
{
    // The caller must have checked td. The selected tile is drawn at scale 1 and frame 0, whatever
    // s and frame hold, and the rotation goes back to 0 because _drawOver and _drawNormal set none
    // of their own.
    plat::setAlpha(alpha);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    plat::setRotation(wobbleAngle());
    td->draw(x, y + vy, size, 0);
    plat::setRotation(0.f);
}

void TTile::_drawOver()
{
    plat::setAlpha(alpha);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    td->draw(x, y + vy, size, static_cast<int>(frame));
}

void TTile::_drawNormal()
{
    if (!td)
        return;
    plat::setAlpha(alpha);
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(s, s);
    const int f = static_cast<int>(frame);
    if (state == u"CHANGE2") {
        plat::setAlpha(alpha * (1.f - changingP));
        td->draw(x, y + vy, size, f);
        plat::setAlpha(changingP);
        if (changingTo)
            changingTo->draw(x, y + vy, size, f);
    } else {
        td->draw(x, y + vy, size, f);
    }
}

void TTile::_drawLancuch()
{
    plat::setColor(255, 255, 255);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::setAlpha(alpha);
    // size indexes the image arrays, so a value out of range has to stop here. Only one and two
    // layers have a picture; a higher count draws nothing.
    if (size < 0 || size >= IMAGE_SIZES)
        return;
    if (_lancuch == 1)
        plat::drawImage(chain1Images[size], x, y, 0);
    else if (_lancuch == 2)
        plat::drawImage(chain2Images[size], x, y, 0);
}
