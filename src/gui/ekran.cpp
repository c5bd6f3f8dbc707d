/*
 * Supplies the default steps from which screens build their frames. _runFrame clears, updates,
 * draws and flips in that order, while the ramps move alpha and fade toward their targets, and the
 * draw helpers paint layout, black overlay and mouse.
 */
#include "gui/ekran.h"

#include "core/frame_timer.h"
#include "core/num_util.h"
#include "gui/gui.h"
#include "gui/mouse.h"

void flushInput()
{
    plat::flushMouse();
    plat::flushKeys();
    // The mouse object is cleared as well as the platform's queues, since it is separate from
    // them.
    if (mouse)
        mouse->clear();
}

void resetDrawState()
{
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
    plat::setBlend(plat::ALPHABLEND);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
}

void TEkran::_drawGui()
{
    if (Gui)
        Gui->draw();
}

void TEkran::_drawFade()
{
    plat::setBlend(plat::ALPHABLEND);
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    plat::setAlpha(fade);
    plat::setColor(0, 0, 0);
    plat::drawRect(0.f, 0.f, static_cast<float>(plat::graphicsWidth()), static_cast<float>(plat::graphicsHeight()));
}

void TEkran::_drawMouse()
{
    if (mouse)
        mouse->draw();
}

void TEkran::_updateFade()
{
    moveToward(fade, dFade, fadeSpeed * frameDelta);
}

void TEkran::_updateAlpha()
{
    moveToward(alpha, dAlpha, 0.05f * frameDelta);
}

void TEkran::_updateGui()
{
    if (!Gui)
        return;
    // The alpha goes in before the update, so widgets work with this frame's value.
    Gui->setGuiAlpha(alpha);
    Gui->update();
}

void TEkran::_runFrame()
{
    plat::cls();
    update();
    draw();
    plat::flip();
}

plat::Pixmap TEkran::_getMyScreen()
{
    // Draws without a flip, so the grabbed picture is not shown by this call.
    plat::cls();
    draw();
    return plat::grabPixmap(0, 0, plat::graphicsWidth() - 1, plat::graphicsHeight() - 1);
}

void TEkran::STANDARD_DATA()
{
    alpha = dAlpha = 1.f;
    fade = dFade = 0.f;
}
