// Frame timing: every per-frame step is multiplied by frameDelta, the time since
// the previous frame in units of a 60 Hz frame (1.0 at exactly 60 fps). It is
// not clamped: a 500 ms frame gives 30.
#pragma once

#include <memory>

class TDeltaTime {
public:
    int OldTime = 0;     // clock of the previous Update
    int ElapsedTime = 0; // ms between the last two Updates
    float dFps = 0.f;    // target frames per second
    float dDelta = 0.f;  // ms per target frame
    int CurrFps = 0;     // frames counted in the last completed second
    int FPSCounter = 0;  // frames counted in the running second
    int CurrTime = 0;    // clock of the last Update
    int CheckTime = 0;   // clock at which the running second ends

    TDeltaTime();
    ~TDeltaTime();
    TDeltaTime(const TDeltaTime&) = delete;
    TDeltaTime& operator=(const TDeltaTime&) = delete;

    void Destroy();
    static std::shared_ptr<TDeltaTime> Create(float fps);
    void Update();
    int FPS() const;
    // ElapsedTime / dDelta; 0 while no target rate is set.
    float CurrDelta() const;
    void SetFPS(float fps);
};

// Created by programMain before anything else (target rate 60).
extern std::shared_ptr<TDeltaTime> frameTimer;
// frameTimer->CurrDelta() of the current frame; 0 before the first updateFrameDelta.
extern float frameDelta;

// frameTimer->Update(), frameDelta, then one poll of window and input events.
void updateFrameDelta();
