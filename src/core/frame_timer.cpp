/*
 * Converts the platform clock into the step factor for the current frame. updateFrameDelta takes a
 * new clock reading, publishes the result in frameDelta and then polls the platform, so frameTimer
 * must exist before it is called.
 */
#include "core/frame_timer.h"

#include "platform/platform.h"

#include <algorithm>
#include <vector>

std::shared_ptr<TDeltaTime> frameTimer;
float frameDelta = 0.f;

namespace {

// Every live timer; nothing reads it beyond keeping the registry honest.
std::vector<TDeltaTime*>& frameTimers()
{
    static std::vector<TDeltaTime*> timers;
    return timers;
}

} // namespace

TDeltaTime::TDeltaTime()
{
    frameTimers().push_back(this);
}

TDeltaTime::~TDeltaTime()
{
    Destroy();
}

void TDeltaTime::Destroy()
{
    auto& timers = frameTimers();
    // A second call finds nothing to remove, so an explicit Destroy may precede the destructor.
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

std::shared_ptr<TDeltaTime> TDeltaTime::Create(float fps)
{
    auto t = std::make_shared<TDeltaTime>();
    t->SetFPS(fps);
    return t;
}

void TDeltaTime::Update()
{
    CurrTime = plat::millisecs();
    ElapsedTime = CurrTime - OldTime;
    OldTime = CurrTime;
    // With CheckTime at 5190, a reading of 5200 publishes the count and moves the next end to
    // 6200.
    if (CurrTime > CheckTime) {
        CheckTime = CurrTime + 1000;
        CurrFps = FPSCounter;
        FPSCounter = 0;
    } else {
        ++FPSCounter;
    }
}

int TDeltaTime::FPS() const
{
    return CurrFps;
}

float TDeltaTime::CurrDelta() const
{
    if (dDelta <= 0.f)
        return 0.f;
    return static_cast<float>(ElapsedTime) / dDelta;
}

void TDeltaTime::SetFPS(float fps)
{
    dFps = fps;
    // 50 fps gives 20 ms per frame, so 30 ms elapsed make CurrDelta 1.5.
    dDelta = 1000.f / fps;
}

void updateFrameDelta()
{
    frameTimer->Update();
    frameDelta = frameTimer->CurrDelta();
    plat::pollSystem();
}
