// The tree scene: the day or night backdrop with its sun, sleigh, snow and
// smoke, the layered drawing of the tree with its decorations, what is held
// at the mouse, and the main menu's view of the same scene.
#include "tree/tree_screen.h"

#include "core/frame_timer.h"
#include "core/profile_progress.h"
#include "fx/santa.h"
#include "fx/snow.h"
#include "gui/mouse.h"
#include "tree/z_buffer.h"

#include <cmath>

namespace {

bool isDekor(const ElementData& r) { return dynamic_cast<TDekorData*>(r.get()) != nullptr; }

void whiteState()
{
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
}

} // namespace

// gfx is more than the backdrop: _drawSun and _drawSanta compare it with gfxNight to tell day from
// night, so it must change together with the tree pictures.
void TTreeScreen::setDayTree()
{
    choinka = choinkaDay;
    gfx = gfxDay;
}

void TTreeScreen::setNightTree()
{
    choinka = choinkaNight;
    gfx = gfxNight;
}

void TTreeScreen::_drawBack()
{
    whiteState();
    plat::setBlend(plat::ALPHABLEND);
    plat::drawImage(gfx, 0.f, 0.f);
}

void TTreeScreen::_drawSun()
{
    if (gfx == gfxNight)
        return;
    plat::setBlend(plat::ALPHABLEND);
    plat::setColor(255, 255, 255);
    plat::setScale(1.f, 1.f);
    // The three pictures share one centre, since setup loads them with a middle handle, and are
    // stacked 2, 1, 0. The first two turn and pulse with sunA; number 0 stays still and between
    // 0.7 and 1 opaque.
    plat::setRotation(rot[2]);
    plat::setAlpha(sunA[2]);
    plat::drawImage(sun[2], 370.f, 70.f);
    plat::setRotation(rot[1]);
    plat::setAlpha(sunA[1]);
    plat::drawImage(sun[1], 370.f, 70.f);
    plat::setRotation(0.f);
    plat::setAlpha(0.7f + 0.3f * sunA[0]);
    plat::drawImage(sun[0], 370.f, 70.f);
    plat::setAlpha(1.f);
}

namespace {

// Queues the record as if hung at (x, y), then draws it at once above
// everything drawn so far: a carried thing never hides behind branches.
void drawHeld(TElementData& record, int x, int y)
{
    if (!zBuffer)
        return;
    zBuffer->onlyLayer = HELD_LAYER;
    record.drawWithHandle(x, y, nullptr, 0.f);
    // Back to -1 at once, or whatever is queued next would also be sent to the held layer.
    zBuffer->onlyLayer = -1;
    zBuffer->drawLayer(HELD_LAYER);
}

} // namespace

void TTreeScreen::_drawSanta()
{
    if (gfx == gfxNight && santa)
        santa->draw();
}

void TTreeScreen::__drawBombki()
{
    if (auto profile = activeTreeProfile())
        for (const auto& e : profile->all)
            if (e)
                e->draw();
}

// Must run before _drawChoinka, which sorts and draws the layers that these calls fill. The
// element being moved is left out because _drawMoved draws it at the mouse.
void TTreeScreen::_drawOzdoby()
{
    auto profile = activeTreeProfile();
    if (profile)
        for (const auto& e : profile->all)
            if (e && e != pickedOb)
                e->draw();
}

void TTreeScreen::_drawMoved()
{
    if (!pickedOb || !pickedOb->data || !mouse)
        return;
    whiteState();
    // dKoszAlpha is exactly 1 while the mouse is over the can. actS, which treeActS() hands out,
    // halves the drawing then and must return to 1 before anything else is drawn.
    if (dKoszAlpha == 1.f)
        actS = 0.5f;
    drawHeld(*pickedOb->data, mouse->x, mouse->y);
    actS = 1.f;
    plat::setScale(1.f, 1.f);
    plat::setAlpha(1.f);
    // The sign is drawn only where getChoinkaOVer2 refuses the spot.
    if (getChoinkaOVer2(mouse->x, mouse->y))
        return;
    const float s = dKoszAlpha == 1.f ? 0.5f : 1.f;
    plat::setScale(s, s);
    const auto& mark = sign[isDekor(pickedOb->data) ? 1 : 0];
    plat::drawImage(mark, static_cast<float>(mouse->x + pickedOb->data->getXAd()),
                    static_cast<float>(mouse->y + pickedOb->data->getYAd()));
    plat::setScale(1.f, 1.f);
}

// Builds the tree from back to front: layer 5, then pictures 4 down to 0, each followed by the
// decorations of its own layer, then layer 6 and the chains. A decoration in layer 2 thus lies
// over picture 2 but is covered by pictures 1 and 0.
void TTreeScreen::_drawChoinka()
{
    if (zBuffer) {
        zBuffer->sortAllLayers();
        zBuffer->drawLayer(5);
    }
    for (int i = 4; i >= 0; --i) {
        // Set anew for each picture, because drawing a layer may leave other colours or scales
        // behind.
        plat::setBlend(plat::ALPHABLEND);
        plat::setAlpha(1.f);
        plat::setScale(1.f, 1.f);
        plat::setRotation(0.f);
        plat::setColor(255, 255, 255);
        const size_t k = static_cast<size_t>(i);
        plat::drawImage(choinka[k], static_cast<float>(choinkaX[k]), static_cast<float>(choinkaY[k]));
        if (zBuffer)
            zBuffer->drawLayer(i);
    }
    if (zBuffer)
        zBuffer->drawLayer(6);
    plat::setBlend(plat::ALPHABLEND);
    whiteState();
    if (auto profile = activeTreeProfile())
        for (const auto& e : profile->all)
            if (dynamic_cast<TLancuch*>(e.get()))
                e->draw();
}

void TTreeScreen::_drawLancuch()
{
    auto* chain = dynamic_cast<TLancuchData*>(picked.get());
    if (!chain || !mouse)
        return;
    if (dKoszAlpha == 1.f)
        actS = 0.5f;
    // With chainStep at 0 one end is fixed at (xp, yp) and the chain stretches to the mouse;
    // otherwise the loose chain is drawn at the mouse.
    if (chainStep != 0) {
        plat::setScale(chain->scale, chain->scale);
        chain->draw(static_cast<float>(mouse->x), static_cast<float>(mouse->y));
    } else {
        chain->drawMe(xp, yp, static_cast<float>(mouse->x), static_cast<float>(mouse->y));
    }
    actS = 1.f;
}

void TTreeScreen::_drawPicked()
{
    if (!picked || !mouse)
        return;
    plat::setAlpha(1.f);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
    plat::setBlend(plat::ALPHABLEND);
    if (dynamic_cast<TLancuchData*>(picked.get())) {
        _drawLancuch();
    } else {
        if (dKoszAlpha == 1.f)
            actS = 0.5f;
        drawHeld(*picked, mouse->x, mouse->y);
        actS = 1.f;
    }
    const bool overCan = dKoszAlpha == 1.f;
    if (!getChoinkaOVer(mouse->x, mouse->y) && !overCan) {
        plat::setScale(1.f, 1.f);
        plat::setAlpha(1.f);
        const auto& mark = sign[isDekor(picked) ? 1 : 0];
        plat::drawImage(mark, static_cast<float>(mouse->x + picked->getXAd()),
                        static_cast<float>(mouse->y + picked->getYAd()));
    } else if (picked->isStar() && dynamic_cast<TOzdobkaData*>(picked.get())) {
        // A held star also shows as a half-transparent ghost at the fixed point (czubekX,
        // czubekY). The picture belongs to the record, so its old handle is put back once hx and
        // hy have been used.
        plat::setAlpha(0.5f);
        const float oldX = plat::imageHandleX(picked->gfx), oldY = plat::imageHandleY(picked->gfx);
        plat::setImageHandle(picked->gfx, static_cast<float>(picked->hx), static_cast<float>(picked->hy));
        plat::drawImage(picked->gfx, static_cast<float>(czubekX), static_cast<float>(czubekY));
        plat::setImageHandle(picked->gfx, oldX, oldY);
    }
    plat::setScale(1.f, 1.f);
    plat::setAlpha(1.f);
}

// Puffs are more than 50 ms apart however often this is called, but the particles advance on every
// call.
void TTreeScreen::_updateSmoke()
{
    const int now = plat::millisecs();
    if (now > smokeTime) {
        spawnSmoke(256 + plat::rand(-6, 6), 204 + plat::rand(-6, 6), smokeList);
        smokeTime = now + 50;
    }
    updateParticles(smokeList);
}

void TTreeScreen::_updateEnviroment()
{
    updateSnow();
    _updateSmoke();
    const int now = plat::millisecs();
    if (now > snowTime) {
        snowTime = now + 25;
        createSnowFlake(plat::rand(0, 800), -30, plat::rand(25, 100), plat::rand(450, 550));
    }
    // Each sunA value runs between 0 and 1, and its target flips on arrival: at 0.02 a frame with
    // frameDelta 1, one way takes about 50 frames. prepare() starts the middle one at the opposite
    // end, so it dims while the others brighten.
    for (size_t i = 0; i < 3; ++i) {
        const float step = 0.02f * frameDelta;
        float& a = sunA[i];
        const float target = sunDa[i];
        if (a < target) {
            a += step;
            if (a >= target) {
                a = target;
                sunDa[i] = target == 0.f ? 1.f : 0.f;
            }
        } else if (a > target) {
            a -= step;
            if (a <= target) {
                a = target;
                sunDa[i] = target == 0.f ? 1.f : 0.f;
            }
        } else {
            sunDa[i] = target == 0.f ? 1.f : 0.f;
        }
        rot[i] += 0.2f * frameDelta;
        if (rot[i] > 360.f)
            rot[i] = 360.f - rot[i];
    }
    if (santa)
        santa->update();
}

// Unlike draw(), this paints the front snow before the tree and leaves out the panels, GUI, fade
// and mouse.
void TTreeScreen::drawFromOther()
{
    _drawBack();
    _drawSun();
    _drawSanta();
    drawSnowBack();
    drawParticles(smokeList);
    drawSnowFront();
    _drawOverOb();
    _drawOzdoby();
    _drawChoinka();
    _drawMoved();
}

// Runs none of the panel, product, can and fade steps that update() has.
void TTreeScreen::updateFromOther()
{
    _updateChoinka(0);
    _updateEnviroment();
    _updateSmoke();
}
