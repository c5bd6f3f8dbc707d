/*
 * Runs the per-frame life of the things hung on the tree: testing them against the mouse,
 * swinging, glowing, sparkling, and drawing them through their catalogue record. A hover found by
 * _updateOver sets off moveMe, whose swing _updateMove then plays out frame by frame, with
 * switchDMove shrinking it at each turn until it rests. Each kind runs the steps it needs, and a
 * chain replaces the point position with two ends. The create functions build elements at rest and
 * tie them to their record.
 */
#include "tree/elements.h"

#include "core/frame_timer.h"
#include "core/num_util.h"
#include "fx/particles.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "tree/z_buffer.h"

#include <cmath>

namespace {

// The mouse point against what the record wrote into collision layer 1.
int mouseOnLayer()
{
    if (!mouse)
        return 0;
    plat::setScale(1.f, 1.f);
    return pointHitsTreeLayer(mouse->x, mouse->y);
}

int ix(float v) { return truncToInt(v); }

// Baubles and ornaments: drawn tilted by their wobble, leaving the rotation at 0.
void drawSwinging(const TElementChoinki& e, float dx, float dy)
{
    if (e.data)
        e.data->drawWithHandle(ix(e.x + dx), ix(e.y + dy), nullptr, e.rotation());
    plat::setRotation(0.f);
}

} // namespace

String TElementChoinki::getPosString() const
{
    return plat::floatText(x) + u" " + plat::floatText(y);
}

int TElementChoinki::_updateOver()
{
    if (!data)
        return 0;
    data->collideWithHandle(ix(x), ix(y));
    if (mouseOnLayer()) {
        moveMe();
        return 1;
    }
    return 0;
}

// Swings move towards dMove, and at each arrival switchDMove sets a smaller target on the other
// side. With frameDelta 1 and dMove 1, move climbs from 0.5 by 0.05 a frame, reaches 1 after about
// ten, then heads for 0.1, then 0.8; rotation() turns those into 15, -12 and 9 degrees.
void TElementChoinki::_updateMove()
{
    if (per == 0.f)
        return;
    if (move < dMove) {
        move += speed * frameDelta;
        // Landing exactly on the target counts as passing it, or the swing would stall there.
        if (move >= dMove) {
            move = dMove;
            switchDMove();
        }
    }
    // A separate test rather than an else: after a turn above, the way back starts in the same
    // frame.
    if (move > dMove) {
        move -= speed * frameDelta;
        if (move <= dMove) {
            move = dMove;
            switchDMove();
        }
    }
    if (std::fabs(dMove - 0.5f) < 0.01f)
        dMove = 0.5f;
    // switchDMove may have used up per just now; move is put upright here because the early return
    // above skips all later frames.
    if (per == 0.f) {
        move = 0.5f;
        speed = 0.f;
    }
}

int TElementChoinki::update()
{
    _updateMove();
    return _updateOver();
}

void TElementChoinki::switchDMove()
{
    per -= 0.1f * frameDelta;
    // _updateMove compares per with exactly 0 to know the swing is over, so it must not slip
    // below.
    if (per < 0.f)
        per = 0.f;
    dMove = dMove > 0.5f ? 0.5f - per : 0.5f + per;
}

void TElementChoinki::moveMe()
{
    // A swing under way is left alone, or a mouse resting on the element would restart it each
    // frame.
    if (per > 0.f)
        return;
    dMove = static_cast<float>(plat::rand(0, 1));
    speed = 0.05f;
    move = 0.5f;
    per = 0.5f;
}

void TBombka::drawM(float dx, float dy)
{
    drawSwinging(*this, dx, dy);
}

void TOzdobka::drawM(float dx, float dy)
{
    drawSwinging(*this, dx, dy);
}

int TOzdobka::update()
{
    // A star stays upright: a hover still sets per through moveMe, but without _updateMove move
    // keeps its 0.5 and rotation() its 0.
    if (data && !data->isStar())
        _updateMove();
    _updateMyParticles();
    return _updateOver();
}

void TOzdobka::_updateMyParticles()
{
    const int now = plat::millisecs();
    if (now <= time || !data)
        return;
    time = now + plat::rand(700, 2000);
    spawnColorDust(ix(x + static_cast<float>(data->getXAd())), ix(y + static_cast<float>(data->getYAd())),
                   createRGB(plat::rand(0, 255), plat::rand(0, 255), plat::rand(0, 255)));
}

void TLampka::drawM(float dx, float dy)
{
    if (!data)
        return;
    const int px = ix(x + dx), py = ix(y + dy);
    // drawLight gets the layer the lamp itself went to, so the glow belongs with its lamp.
    const int layer = data->drawWithHandle(px, py, nullptr, 0.f);
    if (auto* light = dynamic_cast<TLampkaData*>(data.get()))
        light->drawLight(px, py, a, layer);
}

int TLampka::update()
{
    _updateLight();
    return _updateOver();
}

// With frameDelta 1 the glow moves 0.02 a frame, so a fall from 0.8 to 0.2 takes about 30 frames.
// The random targets keep lamps from blinking in step.
void TLampka::_updateLight()
{
    // Landing exactly on the target counts as passing it, or the glow would freeze there.
    if (a < da) {
        a += 0.02f * frameDelta;
        if (a >= da) {
            a = da;
            da = plat::rnd(0.1f, 0.2f);
        }
    }
    if (a > da) {
        a -= 0.02f * frameDelta;
        if (a <= da) {
            a = da;
            da = plat::rnd(0.8f, 0.9f);
        }
    }
}

void TDekor::drawM(float dx, float dy)
{
    plat::setRotation(0.f);
    if (data)
        data->drawWithHandle(ix(x + dx), ix(y + dy), nullptr, 0.f);
}

int TDekor::update()
{
    return _updateOver();
}

String TLancuch::getPosString() const
{
    return plat::floatText(x1) + u" " + plat::floatText(y1) + u" " + plat::floatText(x2) + u" " + plat::floatText(y2);
}

void TLancuch::drawM(float dx, float dy)
{
    if (auto* chain = dynamic_cast<TLancuchData*>(data.get()))
        chain->drawMe(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
}

int TLancuch::_updateOver()
{
    auto* chain = dynamic_cast<TLancuchData*>(data.get());
    if (!chain)
        return 0;
    const int hit = chain->checkOver(x1, y1, x2, y2);
    if (hit == 1)
        plat::printLine(u"OVER");
    return hit;
}

namespace {

template <class T>
std::shared_ptr<T> makeAt(const ElementData& record, int x, int y)
{
    if (!record)
        return nullptr;
    auto e = std::make_shared<T>();
    e->data = record;
    e->x = static_cast<float>(x);
    e->y = static_cast<float>(y);
    return e;
}

} // namespace

std::shared_ptr<TBombka> createBombka(const ElementData& record, int x, int y) { return makeAt<TBombka>(record, x, y); }
std::shared_ptr<TOzdobka> createOzdobka(const ElementData& record, int x, int y)
{
    return makeAt<TOzdobka>(record, x, y);
}
std::shared_ptr<TLampka> createLampka(const ElementData& record, int x, int y) { return makeAt<TLampka>(record, x, y); }
std::shared_ptr<TDekor> createDekor(const ElementData& record, int x, int y) { return makeAt<TDekor>(record, x, y); }

std::shared_ptr<TLancuch> createLancuch(const ElementData& record, int x1, int y1, int x2, int y2)
{
    if (!record)
        return nullptr;
    // x and y stay 0 for a chain; its drawing, hover test and saved text use the two ends.
    auto e = std::make_shared<TLancuch>();
    e->data = record;
    e->x1 = static_cast<float>(x1);
    e->y1 = static_cast<float>(y1);
    e->x2 = static_cast<float>(x2);
    e->y2 = static_cast<float>(y2);
    return e;
}
