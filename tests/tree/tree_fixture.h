// A small tree scene for the tests: five solid square "tree images" side by
// side, a profile with stars, the z-buffer, the probe pixel and a mouse the
// test moves by hand. The tree screen is set up without its pictures.
#pragma once

#include "core/frame_timer.h"
#include "game/profile.h"
#include "game/profile_manager.h"
#include "fx/particles.h"
#include "fx/snow.h"
#include "gui/mouse.h"
#include "tree/tree_screen.h"
#include "tree/z_buffer.h"

#include <gtest/gtest.h>

namespace tree_test {

inline plat::Image solidImage(int w, int h, bool mid = true)
{
    plat::Image img = plat::loadImageFromPixmap(plat::TPixmap(w, h, 0xFFFFFFFFu));
    if (mid)
        plat::midHandleImage(img);
    return img;
}

// A record of the given kind with a solid w x h picture (mid-handled) and the handle (hx, hy).
template <class T>
std::shared_ptr<T> record(int id, int cena, int w = 20, int h = 20, int hx = 10, int hy = 10, float scale = 1.f)
{
    auto r = std::make_shared<T>();
    r->id = id;
    r->cena = cena;
    r->gfx = solidImage(w, h);
    r->hx = hx;
    r->hy = hy;
    r->scale = scale;
    return r;
}

class TreeFixture : public ::testing::Test {
protected:
    std::shared_ptr<TProfile> profile;

    // Tree image i covers the 100 x 100 square centred at (150 + 100 * i, 300),
    // so x 100..199 is image 0, 200..299 image 1, ... 500..599 image 4; the
    // tree top (458, 100) and the floor are off the squares.
    void SetUp() override
    {
        frameDelta = 1.f;
        pixelImage = plat::loadImage(u"gfx/pixel.png");
        zBuffer = std::make_shared<TZBuffer>();
        mouse = std::make_shared<TMouse>();
        profileManager = std::make_shared<TProfileManager>();
        profile = std::make_shared<TProfile>();
        profile->stars = 50;
        profileManager->profile = profile;
        treeScreen = std::make_shared<TTreeScreen>();
        for (size_t i = 0; i < 5; ++i) {
            treeScreen->choinka[i] = solidImage(100, 100);
            treeScreen->choinkaX[i] = 150 + 100 * static_cast<int>(i);
            treeScreen->choinkaY[i] = 300;
        }
        treeScreen->kosz = solidImage(60, 60);
        treeScreen->czubekX = 458;
        treeScreen->czubekY = 100;
        treeScreen->dkoszX = 750;
        treeScreen->dKoszy = 560;
        treeScreen->pole = solidImage(84, 64);
        treeScreen->hidePer = treeScreen->dHidePer = 1.f; // the panels in view, as on entering
        plat::setScale(1.f, 1.f);
        plat::setRotation(0.f);
    }

    void TearDown() override
    {
        treeScreen.reset();
        profileManager.reset();
        mouse.reset();
        zBuffer.reset();
        plat::resetCollisions();
        plat::flushMouse();
        snowFlakes->clear();
        particles->clear();
    }

    // This frame's mouse: at (x, y), with a left (or right) press when asked.
    void mouseAt(int x, int y, int left = 0, int right = 0)
    {
        mouse->x = x;
        mouse->y = y;
        mouse->leftPressed = left;
        mouse->rightPressed = right;
    }
};

} // namespace tree_test
