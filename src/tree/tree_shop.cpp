// The tree shop's rules: taking products, valid spots, paying, putting by kind,
// moving placed elements, re-hanging chains and the trash can's refunds.
#include "tree/tree_screen.h"

#include "core/frame_timer.h"
#include "core/global_snd.h"
#include "core/num_util.h"
#include "core/profile_progress.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "gui/mouse.h"
#include "tree/z_buffer.h"

#include <cmath>

namespace {

// A null record gives false here, since dynamic_cast on a null pointer yields null.
bool isChain(const ElementData& r) { return dynamic_cast<TLancuchData*>(r.get()) != nullptr; }
bool isDekor(const ElementData& r) { return dynamic_cast<TDekorData*>(r.get()) != nullptr; }

void clearMouse()
{
    if (mouse)
        mouse->clear();
}

int mouseLeft() { return mouse ? mouse->leftPressed : 0; }

void playPut()
{
    if (globalSnd)
        globalSnd->playPut();
}

} // namespace

// Without a mouse object there is no click, so callers need no null check of their own.
int TTreeScreen::canBeBought(const ElementData& record) const
{
    // The price may equal the stars held: 50 stars buy a product priced 50, 49 do not. Without an
    // active profile nothing can be bought.
    auto profile = activeTreeProfile();
    return record && profile && record->cena <= profile->stars ? 1 : 0;
}

// Takes the product in hand without charging for it; BUY charges when it is put. Whether a chain
// is new or moved is told by przesuwamLancuch, which this method leaves to its callers.
void TTreeScreen::pickProduct(const ElementData& record)
{
    picked = record;
    // 1 means that the chain's first end is still to be put; 0 afterwards means that the next put
    // hangs it.
    chainStep = isChain(record) ? 1 : 0;
    // Uses up the click that picked the product, so that the same press cannot also put it on the
    // tree.
    clearMouse();
    EVENT_PLAYER_PICKED = 1;
}

void TTreeScreen::_updateProdukty()
{
    // Kept so that the hover sound plays on entering a product, not on each frame spent over it.
    const ElementData previous = over;
    over = nullptr;
    if (productsActive == 0 || !pickedCat || picked || pickedOb || !mouse)
        return;
    // Panels hidden by the eye button: a click where the products were only
    // brings the panels back (_controlMOUSE), it buys nothing unseen.
    if (dHidePer == 0.f)
        return;
    const int w = plat::imageWidth(pole);
    const int h = plat::imageHeight(pole);
    int i = 0;
    for (const auto& product : getVisibleProductsList(pickedCat->produkty)) {
        // Slots are centred at x 50 and y 127 + i * h. With h = 100, slot 0 covers y from 77 and
        // slot 1 from 177.
        if (canBeBought(product) && mouse->inRect(50 - w / 2, 127 + i * h - h / 2, w, h))
            over = product;
        // Counts products that cannot be afforded too, so a skipped one still takes up its slot
        // and those below keep their places.
        ++i;
    }
    if (mouse->leftPressed && over) {
        pickProduct(over);
        // Marks the held chain as a new one that must be paid for. A value of 1 left from an
        // earlier move would make BUY skip the price.
        przesuwamLancuch = 0;
    }
    if (over && over != previous && globalSnd)
        globalSnd->overSound();
}

int TTreeScreen::onTree(int x, int y)
{
    // The collision write uses the current drawing scale, so a scale left by earlier drawing would
    // shift the tested shape.
    plat::setScale(1.f, 1.f);
    for (size_t i = 0; i < 5; ++i) {
        // Each write empties the collision layer first, so the five images are tested one at a
        // time and the first hit ends the loop.
        writeTreeCollision(choinka[i], static_cast<float>(choinkaX[i]), static_cast<float>(choinkaY[i]));
        if (pointHitsTreeLayer(x, y))
            return 1;
    }
    return 0;
}

int TTreeScreen::spotValidFor(const ElementData& record, int x, int y)
{
    if (!record)
        return 0;
    // Floor decorations depend on height alone: y 490 and y 580 are both valid, 489 and 581 are
    // not, at whatever x.
    if (isDekor(record))
        return y >= 490 && y <= 580 ? 1 : 0;
    // A star must be near the treetop on both axes. An offset of 24 passes and 25 fails, and the
    // tree images are not tested at all.
    if (dynamic_cast<TOzdobkaData*>(record.get()) && record->isStar())
        return std::abs(czubekX - x) < 25 && std::abs(czubekY - y) < 25 ? 1 : 0;
    return onTree(x, y);
}

// Adds the chain's reach to the spot rules. It applies once the first end is put, when xp and yp
// hold that end's position.
int TTreeScreen::getChoinkaOVer(int x, int y)
{
    if (!picked)
        return 0;
    if (isChain(picked) && chainStep == 0) {
        const float dx = xp - static_cast<float>(x), dy = yp - static_cast<float>(y);
        // The limit is inclusive: an offset of 60 by 80 is exactly 100 long and passes, 61 by 80
        // is about 100.6 and fails.
        if (std::sqrt(dx * dx + dy * dy) > 100.f)
            return 0;
    }
    return spotValidFor(picked, x, y);
}

// A moved element follows the same spot rules as a product of its kind, but no chain distance:
// moved chains are held as picked, not as pickedOb.
int TTreeScreen::getChoinkaOVer2(int x, int y)
{
    return pickedOb ? spotValidFor(pickedOb->data, x, y) : 0;
}

int TTreeScreen::koszOver()
{
    if (!mouse)
        return 0;
    // Scale and rotation affect the shape written for the can, so both are set back to neutral
    // before the write.
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    writeTreeCollision(kosz, std::trunc(koszX), std::trunc(koszy));
    return pointHitsTreeLayer(mouse->x, mouse->y);
}

// Takes the price for the put that follows. It must run before putLancuch, which changes chainStep
// and clears przesuwamLancuch, the two values read here.
void TTreeScreen::BUY(const ElementData& record)
{
    plat::printLine(u"PRZESUWAM LANCUCH : " + toStr(przesuwamLancuch));
    plat::printLine(String(58, u'-'));
    // A chain takes two clicks. The first one costs nothing; the price is taken with the second,
    // when chainStep is already 0.
    if (isChain(record) && chainStep != 0)
        return;
    auto profile = activeTreeProfile();
    // A chain taken from the tree was paid for when first hung, so hanging it again is free.
    if (przesuwamLancuch != 1 && profile)
        profile->stars -= record->cena;
}

void TTreeScreen::_updatePicked()
{
    // Over the trash can the click belongs to _updateKosz, which throws the product away, so
    // nothing may be put here.
    if (picked) {
        if (dKoszAlpha == 1.f)
            return;
        dHidePer = 0.f;
        dKoszPer = 1.f;
        if (mouse && mouse->leftPressed && getChoinkaOVer(mouse->x, mouse->y)) {
            // An own copy is needed because the put methods take a reference and release() empties
            // picked while they still run.
            const ElementData record = picked;
            const int mx = mouse->x, my = mouse->y;
            BUY(record);
            if (isChain(record))
                putLancuch(record, mx, my);
            else if (isDekor(record))
                putDekor(record, mx, my);
            else if (dynamic_cast<TLampkaData*>(record.get()))
                putLampka(record, mx, my);
            else if (dynamic_cast<TOzdobkaData*>(record.get()))
                putOzdobka(record, mx, my);
            else
                putBombka(record, mx, my);
            playPut();
            EVENT_TREE_PUT = 1;
        }
        return;
    }
    if (!pickedOb)
        return;
    // The panels stay away and the trash can slides in for as long as an element is being moved.
    dHidePer = 0.f;
    dKoszPer = 1.f;
    if (dKoszAlpha == 1.f || !mouse)
        return;
    // The element is still in the profile's list, so writing its position here moves it on the
    // tree directly. Putting it down adds nothing to the list and costs nothing.
    pickedOb->x = static_cast<float>(mouse->x);
    pickedOb->y = static_cast<float>(mouse->y);
    if (mouse->leftPressed && getChoinkaOVer2(mouse->x, mouse->y)) {
        // A star may be dropped up to 24 pixels off the treetop on either axis, so it is snapped
        // to the exact point.
        if (pickedOb->data && pickedOb->data->isStar() && dynamic_cast<TOzdobka*>(pickedOb.get())) {
            pickedOb->x = static_cast<float>(czubekX);
            pickedOb->y = static_cast<float>(czubekY);
        }
        pickedOb = nullptr;
        clearMouse();
        dHidePer = 1.f;
        playPut();
    }
}

namespace {

// Lets go of the held product: the panels come back.
void release(TTreeScreen& s)
{
    s.picked = nullptr;
    s.dHidePer = 1.f;
}

} // namespace

void TTreeScreen::putBombka(const ElementData& record, int x, int y)
{
    if (auto profile = activeTreeProfile())
        profile->addObject(createBombka(record, x, y));
    generateCreationParticles(static_cast<float>(x + record->getXAd()), static_cast<float>(y + record->getYAd()), 15);
    release(*this);
    clearMouse();
}

// Puts an ornament where clicked, or a star on the treetop. The tree holds one star: putting
// another removes the old one and gives its price back.
void TTreeScreen::putOzdobka(const ElementData& record, int x, int y)
{
    auto profile = activeTreeProfile();
    ElementChoinki made;
    if (record->isStar()) {
        if (profile) {
            for (auto it = profile->all.begin(); it != profile->all.end();) {
                const auto& e = *it;
                if (dynamic_cast<TOzdobka*>(e.get()) && e->data && e->data->isStar()) {
                    // BUY has already taken the new star's price. Replacing a star of 30 with one
                    // of 50 thus costs 20 in the end.
                    profile->stars += e->data->cena;
                    // erase returns the next element's iterator, so the loop must not advance on
                    // this branch.
                    it = profile->all.erase(it);
                } else {
                    ++it;
                }
            }
        }
        made = createOzdobka(record, czubekX, czubekY);
    } else {
        made = createOzdobka(record, x, y);
    }
    if (profile)
        profile->addObject(made);
    generateCreationParticles(static_cast<float>(x + record->getXAd()), static_cast<float>(y + record->getYAd()), 15);
    release(*this);
    clearMouse();
}

void TTreeScreen::putLampka(const ElementData& record, int x, int y)
{
    if (auto profile = activeTreeProfile())
        profile->addObject(createLampka(record, x, y));
    generateCreationParticles(static_cast<float>(x), static_cast<float>(y), 15);
    release(*this);
    clearMouse();
}

void TTreeScreen::putDekor(const ElementData& record, int x, int y)
{
    if (auto profile = activeTreeProfile())
        profile->addObject(createDekor(record, x, y));
    release(*this);
    clearMouse();
}

// Called once for each end. The first click stores its point and keeps the chain in hand; the
// second hangs the chain between both points and lets go of it.
void TTreeScreen::putLancuch(const ElementData& record, int x, int y)
{
    generateCreationParticles(static_cast<float>(x), static_cast<float>(y), 15);
    if (chainStep != 0) {
        xp = static_cast<float>(x);
        yp = static_cast<float>(y);
        chainStep = 0;
        // Without this the same press could count as the second click and hang a chain of zero
        // length.
        clearMouse();
        return;
    }
    if (auto profile = activeTreeProfile())
        profile->addObject(createLancuch(record, truncToInt(xp), truncToInt(yp), x, y));
    xp = yp = 0.f;
    przesuwamLancuch = 0;
    release(*this);
    clearMouse();
}

// Scatters 10 to 25 particles around a point, each at a random angle and a distance from 1 to r.
// At 90 degrees and distance 10, a particle starts at (x, y + 10).
void TTreeScreen::generateCreationParticles(float x, float y, int r)
{
    constexpr float PI = 3.14159265358979f;
    const int n = plat::rand(10, 25);
    for (int i = 1; i <= n; ++i) {
        const float angle = static_cast<float>(plat::rand(1, 360)) * PI / 180.f;
        const float d = static_cast<float>(plat::rand(1, r));
        auto rgb = createRGB(plat::rand(0, 255), plat::rand(0, 255), plat::rand(0, 255));
        spawnParticle(plat::rand(2, 4), truncToInt(x + std::cos(angle) * d), truncToInt(y + std::sin(angle) * d), i, rgb,
                      plat::LIGHTBLEND, particles);
    }
}

void TTreeScreen::_updateChoinka(int pickable)
{
    auto profile = activeTreeProfile();
    if (!profile)
        return;
    overOb = nullptr;
    // An element's update may not change the list, but iterate a copy so a
    // list changed by whatever runs later in the frame can never trip the walk.
    const ElementList elements = profile->all;
    for (const auto& e : elements)
        if (e && e->update())
            overOb = e;
    // With something in hand nothing on the tree counts as hovered, so a click cannot pick up a
    // second element.
    if (picked || pickedOb)
        overOb = nullptr;
    if (pickable && overOb && mouseLeft()) {
        pickObjectFromTree(overOb);
        clearMouse();
    }
}

// Exactly one of picked and pickedOb ends up set. A chain leaves the profile's list and is held
// like a product with both ends to be put again; other elements stay in the list and are moved in
// place.
void TTreeScreen::pickObjectFromTree(const ElementChoinki& element)
{
    if (!element)
        return;
    pickedOb = element;
    // Must be read before _updatePicked overwrites the element's position with the mouse point.
    pickedObX = element->x;
    pickedObY = element->y;
    clearMouse();
    przesuwamLancuch = 0;
    if (dynamic_cast<TLancuch*>(element.get())) {
        if (auto profile = activeTreeProfile())
            profile->removeObject(element);
        // Makes the next hanging free in BUY, and makes the trash can or a right click pay the
        // chain's price back.
        przesuwamLancuch = 1;
        pickProduct(element->data);
        pickedOb = nullptr;
    }
}

void TTreeScreen::_updateKosz()
{
    // The can slides in along a sine: at koszPer 0 it is 200 pixels right of dkoszX, at 1 it has
    // reached it.
    koszX = dkoszX + 200.f * std::sin((90.f + 90.f * koszPer) * 3.14159265358979f / 180.f);
    koszy = dKoszy;
    // More than a fade target: _updatePicked reads the value 1 as the mouse being over the can and
    // then puts nothing.
    dKoszAlpha = koszOver() ? 1.f : 0.5f;
    koszAlpha = rampToward(koszAlpha, dKoszAlpha, 0.01f * frameDelta);
    if (dKoszAlpha == 1.f && mouseLeft() && (picked || pickedOb)) {
        wyrzuc();
        plat::flushKeys();
        clearMouse();
    }
}

void TTreeScreen::wyrzuc()
{
    clearMouse();
    auto profile = activeTreeProfile();
    if (picked) {
        // A product from the shop has not been charged yet, so it gives nothing back; a chain
        // taken from the tree was paid for and does.
        if (przesuwamLancuch == 1 && profile)
            profile->stars += picked->cena;
        picked = nullptr;
    } else if (pickedOb) {
        if (profile) {
            profile->removeObject(pickedOb);
            if (pickedOb->data)
                profile->stars += pickedOb->data->cena;
        }
        pickedOb = nullptr;
    }
    playPut();
    dHidePer = 1.f;
}

void TTreeScreen::_controlMOUSE()
{
    if (!mouse)
        return;
    if (mouse->rightPressed && picked) {
        // A chain taken from the tree has left the profile's list: dropping it
        // gives its price back, as the trash can would.
        auto profile = activeTreeProfile();
        if (przesuwamLancuch == 1 && profile)
            profile->stars += picked->cena;
        przesuwamLancuch = 0;
        picked = nullptr;
        dHidePer = 1.f;
    }
    // A click that hit a button must not also bring the hidden panels back.
    const bool guiClicked = Gui && !Gui->_clicked.empty();
    if (!picked && !guiClicked && mouse->leftPressed && dHidePer == 0.f)
        dHidePer = 1.f;
}
