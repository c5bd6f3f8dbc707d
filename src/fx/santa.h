// The sleigh that crosses the tree screen's night sky every seven to ten seconds.
#pragma once

#include "fx/particles.h"

class TSanta {
public:
    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, mx = 0, my = 0;
    float a = 0;
    float s = 0;
    float per = 0;
    float rot = 0;
    int time = 0; // clock ms at which the next flight begins
    ParticleList lista = std::make_shared<TParticleList>();
    int partTime = 0;

    // The first flight starts at once, from the start of the curve.
    TSanta();
    virtual ~TSanta() = default;
    virtual void draw();
    virtual void update();
    // Schedules the next flight.
    virtual void reset();
    virtual void reset1();

private:
    void setCurve();
};

extern plat::Image santaImage;

void loadSantaImage();
