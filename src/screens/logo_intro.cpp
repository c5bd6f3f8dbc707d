/*
 * Plays a timed animation as a chain of numbered stages. runLogoIntro calls Draw once per frame;
 * Draw runs the current stage, and when that reports it is done, NextStage moves on and restarts
 * the timer, so each stage counts milliseconds from its own beginning. Two values outlive a stage:
 * fade, which the closing stages hand to one another, and lastTimer, which remembers when each
 * letter landed. The sound runs beside the pictures and is stopped when the loop ends.
 */
#include "screens/logo_intro.h"

#include "core/frame_timer.h"
#include "core/game_links.h"
#include "gui/mouse.h"

#include <algorithm>
#include <cmath>

plat::Sound introSound;
plat::Channel introChannel;

namespace {

constexpr float PI = 3.14159265358979f;

// The seven letters of "VELMORA", one picture each.
const std::array<const char16_t*, 7> LETTERS = {u"v", u"e", u"l", u"m", u"o", u"r", u"a"};

void blackOver(float alpha)
{
    plat::setColor(0, 0, 0);
    plat::setAlpha(std::clamp(alpha, 0.f, 1.f));
    plat::drawRect(0, 0, 800, 600);
    plat::setColor(255, 255, 255);
    plat::setAlpha(1.f);
}

// The right edge stays put and w grows to the left: right 660 with w 260 covers 400 to 660. White
// is set again for whatever is drawn next.
void drawBar(int right, int w, int top)
{
    if (w <= 0)
        return;
    plat::setColor(126, 145, 242);
    plat::drawRect(static_cast<float>(right - w), static_cast<float>(top), static_cast<float>(w), 100.f);
    plat::setColor(255, 255, 255);
}

void drawAt(const plat::Image& img, int px, int py)
{
    if (img)
        plat::drawImage(img, static_cast<float>(px), static_cast<float>(py), 0);
}

} // namespace

void OTimer::reset()
{
    time = plat::millisecs();
    _ticks = 0;
}

int OTimer::ticks()
{
    _ticks = plat::millisecs() - time;
    return _ticks;
}

TLogoGO::TLogoGO()
{
    bmpBigRect = plat::loadImage(u"gfx/logo/czerw z cieniem.png", 1);
    bmpCircle = plat::loadImage(u"gfx/logo/luk.png", 1);
    bmpFrame = plat::loadImage(u"gfx/logo/biala ramka.png", 1);
    for (size_t k = 0; k < orvanti.size(); ++k)
        orvanti[k] = plat::loadImage(u"gfx/logo/" + String(LETTERS[k]) + u".png", 1);
    tagline = plat::loadImage(u"gfx/logo/Zentaro.png", 1);
    const std::array<int, 7> dx = {20, 100, 180, 260, 380, 420, 500};
    // With x = 120 and y = 170 the first letter rests at 140, 200 and the last at 620, 185. A
    // lastTimer of -1 means the letter is still falling.
    for (size_t k = 0; k < 7; ++k) {
        xpos[k] = x + dx[k];
        ypos[k] = y + (k < 4 ? 30 : 15);
        lastTimer[k] = -1;
        bLevel[k] = 0;
    }
    // Stays 1 only if the file exists and also loads; at 0 the three partner stages finish on
    // their first frame.
    showPartnerLogo = plat::fileType(u"gfx/partnerScreen.jpg") == 1 ? 1 : 0;
    if (showPartnerLogo) {
        playLogo = plat::loadImage(u"gfx/partnerScreen.jpg", 0);
        if (playLogo)
            plat::midHandleImage(playLogo);
        else
            showPartnerLogo = 0;
    }
}

bool TLogoGO::Draw()
{
    bool done = false;
    switch (stage) {
    case -1: done = stage_start(); break;
    case 0: done = stage0(); break;
    case 1: done = Stage1(); break;
    case 2: done = Stage2(); break;
    case 3: done = Stage3(); break;
    case 4: done = Stage4(); break;
    case 5: done = Stage5(); break;
    case 6: done = Stage6(); break;
    case 7: done = Stage7(); break;
    case 8: done = Stage8(); break;
    case 9: done = stage9(); break;
    case 10: done = stage10(); break;
    // The last stage's result goes straight to the caller; for the others, finishing only advances
    // the stage and Draw still returns false.
    case 11: return stage11();
    default: return true;
    }
    if (done)
        NextStage();
    return false;
}

void TLogoGO::NextStage()
{
    ++stage;
    timer.reset();
}

bool TLogoGO::stage_start()
{
    blackOver(a);
    a = std::max(a - 0.05f * frameDelta, 0.f);
    return a == 0.f;
}

bool TLogoGO::stage0()
{
    return timer.ticks() > 500;
}

bool TLogoGO::Stage1()
{
    const float t = static_cast<float>(timer.ticks());
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(std::min(t / 500.f, 1.f));
    drawAt(bmpBigRect, x, y);
    plat::setAlpha(1.f);
    return t / 500.f > 1.f;
}

bool TLogoGO::Stage2()
{
    const float t = static_cast<float>(timer.ticks());
    // The bar speeds up with the cube of time: 125 pixels wide at 500 ms, and the full 529 after
    // about 809 ms. That width reaches from x + 540 back to x + 11, where the frame is drawn.
    const float w = std::min(std::pow(t / 100.f, 3.f), 529.f);
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(1.f);
    drawAt(bmpBigRect, x, y);
    plat::setAlpha(w / 529.f);
    drawBar(x + 540, static_cast<int>(w), y);
    drawAt(bmpFrame, x + 11, y);
    plat::setAlpha(1.f);
    return std::pow(t / 100.f, 3.f) > 529.f;
}

bool TLogoGO::Stage3()
{
    // At least 1, because the logarithm of 0 is minus infinity.
    const float t = static_cast<float>(std::max(timer.ticks(), 1));
    // Negative for the first 100 ms, so the clamp holds the bar at full width. At 200 ms it is
    // about 138, leaving a bar of 390, and the stage ends after about 1409 ms.
    const float raw = 200.f * std::log(t / 100.f);
    const float w = std::clamp(raw, 0.f, 529.f);
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(1.f);
    drawAt(bmpBigRect, x, y);
    // This bar and the arc are drawn before the shrinking one, which therefore uncovers them from
    // left to right.
    drawBar(x + 540, 260, y);
    drawAt(bmpCircle, x + 11, y);
    drawBar(x + 540, static_cast<int>(529.f - w), y);
    drawAt(bmpFrame, x + 11, y);
    return raw > 529.f;
}

// The picture Stage3 ends on, drawn as the still background of the later logo stages.
void TLogoGO::drawBase()
{
    plat::setBlend(plat::ALPHABLEND);
    plat::setAlpha(1.f);
    plat::setColor(255, 255, 255);
    drawAt(bmpBigRect, x, y);
    drawBar(x + 540, 260, y);
    drawAt(bmpCircle, x + 11, y);
    drawAt(bmpFrame, x + 11, y);
}

void TLogoGO::drawLetter(int k, int ly)
{
    drawAt(orvanti[static_cast<size_t>(k)], xpos[static_cast<size_t>(k)], ly);
}

// One letter of a dropping stage; true once it rests.
bool TLogoGO::dropLetter(int k, int t, bool secondGroup)
{
    const auto i = static_cast<size_t>(k);
    int ly = 0;
    bool rests = false;
    // Falls one pixel per millisecond from above the screen, each letter with its own delay. In
    // the first group letters 0, 1 and 2 pass their resting line of 200 after about 300, 400 and
    // 683 ms; the second group starts from the right, with letter 6 landing first.
    if (lastTimer[i] == -1) {
        if (secondGroup)
            ly = static_cast<int>(-100.f + (2.f * static_cast<float>(t) - 100.f * std::pow(6.f - static_cast<float>(k), 1.5f)) / 2.f);
        else
            ly = static_cast<int>(-100.f + static_cast<float>(t) - 100.f * std::pow(static_cast<float>(k), 1.5f));
        if (ly > ypos[i])
            lastTimer[i] = t;
    }
    if (lastTimer[i] != -1) {
        // One step is 3 ms and counts as one degree, so the bounce lasts a little over a second.
        const int s = (t - lastTimer[i]) / 3;
        if (s > 360) {
            ly = ypos[i];
            rests = true;
        } else {
            // A shrinking sine wave: s = 90 gives 25 and s = 270 gives -16. The next line turns
            // both into heights above the resting place, which makes two hops, the second lower.
            const int d = static_cast<int>((30.f - static_cast<float>(s) / 20.f) * std::sin(static_cast<float>(s) * PI / 180.f));
            ly = d < 1 ? ypos[i] + d : ypos[i] - d;
        }
    }
    drawLetter(k, ly);
    return rests;
}

bool TLogoGO::Stage4()
{
    const int t = timer.ticks();
    drawBase();
    bool all = true;
    // dropLetter also draws, so it must stand to the left of &&; with all first, one falling
    // letter would keep the later ones from being drawn.
    for (int k = 0; k < 3; ++k)
        all = dropLetter(k, t, false) && all;
    return all;
}

bool TLogoGO::Stage5()
{
    const int t = timer.ticks();
    drawBase();
    for (int k = 0; k < 3; ++k)
        drawLetter(k, ypos[static_cast<size_t>(k)]);
    bool all = true;
    for (int k = 6; k >= 3; --k)
        all = dropLetter(k, t, true) && all;
    return all;
}

bool TLogoGO::Stage6()
{
    const float t = static_cast<float>(timer.ticks());
    drawBase();
    for (int k = 0; k < 7; ++k)
        drawLetter(k, ypos[static_cast<size_t>(k)]);
    plat::setAlpha(std::min(t / 500.f, 1.f));
    drawAt(tagline, x + 11, y + 110);
    plat::setAlpha(1.f);
    return t / 500.f > 1.f;
}

bool TLogoGO::Stage7()
{
    const int t = timer.ticks();
    drawBase();
    for (int k = 0; k < 7; ++k)
        drawLetter(k, ypos[static_cast<size_t>(k)]);
    drawAt(tagline, x + 11, y + 110);
    return t > 1000;
}

bool TLogoGO::Stage8()
{
    drawBase();
    for (int k = 0; k < 7; ++k)
        drawLetter(k, ypos[static_cast<size_t>(k)]);
    drawAt(tagline, x + 11, y + 110);
    blackOver(fade);
    fade += 0.05f * frameDelta;
    if (fade >= 1.f) {
        fade = 1.f;
        // From here on nothing may cover the whole window, so the clear colour itself has to be
        // black.
        plat::setClsColor(0, 0, 0);
        return true;
    }
    return false;
}

bool TLogoGO::stage9()
{
    if (!showPartnerLogo)
        return true;
    plat::setAlpha(1.f);
    drawAt(playLogo, 400, 300);
    // fade comes in as 1 from Stage8, so the partner picture emerges from black; it leaves as 0,
    // ready for stage11 to count up again.
    blackOver(fade);
    fade -= 0.05f * frameDelta;
    if (fade <= 0.f) {
        fade = 0.f;
        return true;
    }
    return false;
}

bool TLogoGO::stage10()
{
    if (!showPartnerLogo)
        return true;
    plat::setAlpha(1.f);
    drawAt(playLogo, 400, 300);
    return timer.ticks() > 1500;
}

bool TLogoGO::stage11()
{
    if (!showPartnerLogo)
        return true;
    plat::setAlpha(1.f);
    drawAt(playLogo, 400, 300);
    blackOver(fade);
    if (fade >= 1.f)
        return true;
    fade += 0.05f * frameDelta;
    return false;
}

void loadIntroSound()
{
    introSound = plat::loadSound(u"sfx/inne/intr.ogg", false);
}

// Also starts the sound, at a fifth of the music volume: 0.5 gives 0.1. With music off nothing is
// played and introChannel is left as it was.
void setIntroVolume()
{
    if (gameLink::musicVolume() <= 0.f || !introSound)
        return;
    introChannel = plat::playSound(introSound);
    if (introChannel)
        plat::setChannelVolume(introChannel, 0.2f * gameLink::musicVolume());
}

void stopIntroSound()
{
    if (introChannel)
        plat::stopChannel(introChannel);
}

void runLogoIntro()
{
    TLogoGO logo;
    loadIntroSound();
    // The timer began when the object was built, so the time spent loading pictures and sound has
    // to be dropped here.
    logo.timer.reset();
    setIntroVolume();
    plat::setClsColor(180, 200, 220);
    for (;;) {
        plat::cls();
        // Stage8 and the partner fades scale their steps by frameDelta, so it must be refreshed
        // before Draw.
        updateFrameDelta();
        const bool done = logo.Draw();
        const bool skip = plat::keyHit(plat::key::Space) > 0 || plat::keyHit(plat::key::Enter) > 0 ||
                          plat::mouseHit(1) > 0;
        if (done || skip)
            break;
        plat::flip();
    }
    plat::setClsColor(0, 0, 0);
    // Keeps the key or click that skipped the intro from acting on the next screen.
    plat::flushMouse();
    plat::flushKeys();
    if (mouse)
        mouse->clear();
    stopIntroSound();
}
