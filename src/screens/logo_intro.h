// The studio-logo intro: a red square, sweeping blue bars, a frame and an arc,
// letters that drop in and bounce, the tagline, a fade to black and an
// optional partner picture. Space, Enter or a click skips it. Nothing in the
// game runs it at present.
#pragma once

#include "platform/platform.h"

#include <array>

// A stopwatch on the platform clock.
class OTimer {
public:
    int time = 0;
    int _ticks = 0;

    OTimer() { reset(); }
    void reset();
    int ticks();
};

class TLogoGO {
public:
    plat::Image bmpBigRect;
    plat::Image bmpCircle;
    plat::Image bmpFrame;
    std::array<plat::Image, 7> orvanti; // the letters
    plat::Image tagline;
    OTimer timer;
    int x = 120, y = 170;
    std::array<int, 7> xpos{};
    std::array<int, 7> ypos{};
    std::array<int, 7> lastTimer{};
    std::array<int, 7> bLevel{};
    int stage = 0;
    float fade = 0.f;
    plat::Image playLogo;
    int showPartnerLogo = 0;
    float a = 1.f;

    TLogoGO();
    virtual ~TLogoGO() = default;

    // One frame of the current stage; true once the last stage is done.
    virtual bool Draw();
    virtual void NextStage();
    virtual bool stage_start();
    virtual bool stage0();
    virtual bool Stage1();
    virtual bool Stage2();
    virtual bool Stage3();
    virtual bool Stage4();
    virtual bool Stage5();
    virtual bool Stage6();
    virtual bool Stage7();
    virtual bool Stage8();
    virtual bool stage9();
    virtual bool stage10();
    virtual bool stage11();

private:
    void drawBase();
    void drawLetter(int k, int ly);
    bool dropLetter(int k, int t, bool secondGroup);
};

extern plat::Sound introSound;
extern plat::Channel introChannel;

void runLogoIntro();
void loadIntroSound();
void setIntroVolume();
void stopIntroSound();
