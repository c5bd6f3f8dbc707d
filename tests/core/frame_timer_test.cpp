/*
 * Moves a headless clock by hand and calls Update to check the motion step and the frame count
 * that TDeltaTime derives from it, so no result depends on real time. A step is the elapsed
 * milliseconds divided by those of one frame at the set rate.
 */
#include "core/frame_timer.h"

#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimer, DeltaIsElapsedTimeInSixtiethsOfASecond)
{
    const auto t = TDeltaTime::Create(60.f);
    EXPECT_FLOAT_EQ(t->dDelta, 1000.f / 60.f);

    // The first update measures from clock 0.
    plat::headless::setClock(1000);
    t->Update();
    EXPECT_EQ(t->ElapsedTime, 1000);
    EXPECT_FLOAT_EQ(t->CurrDelta(), 60.f);

    plat::headless::setClock(1500); // not clamped
    t->Update();
    EXPECT_FLOAT_EQ(t->CurrDelta(), 30.f);

    t->Update(); // same millisecond
    EXPECT_FLOAT_EQ(t->CurrDelta(), 0.f);

    // 16 ms at 60 frames a second is 16 * 60 / 1000 = 0.96 of a frame.
    plat::headless::setClock(1516);
    t->Update();
    EXPECT_NEAR(t->CurrDelta(), 0.96f, 1e-5f);
}

TEST(FrameTimer, CountsFramesPerCompletedSecond)
{
    TDeltaTime t;
    t.SetFPS(60.f);
    plat::headless::setClock(100);
    t.Update(); // opens the first second, not counted
    // Ten updates are counted; the one at 1100 doesn't yet close the second.
    for (int ms = 200; ms <= 1100; ms += 100) {
        plat::headless::setClock(ms);
        t.Update();
        EXPECT_EQ(t.FPS(), 0);
    }
    plat::headless::setClock(1200);
    t.Update();
    EXPECT_EQ(t.FPS(), 10);
    EXPECT_EQ(t.FPSCounter, 0);
    EXPECT_EQ(t.CheckTime, 2200);
}

TEST(FrameTimer, UnsetRateGivesNoMotion)
{
    TDeltaTime t;
    plat::headless::setClock(500);
    t.Update();
    EXPECT_FLOAT_EQ(t.CurrDelta(), 0.f);
}

TEST(FrameTimer, UpdateFrameDeltaRefreshesTheGlobal)
{
    // The globals are put back at the end because other tests share them.
    const auto saved = frameTimer;
    const float savedDelta = frameDelta;
    frameTimer = TDeltaTime::Create(60.f);
    plat::headless::setClock(2000);
    updateFrameDelta();
    plat::headless::setClock(2050);
    updateFrameDelta();
    EXPECT_FLOAT_EQ(frameDelta, 3.f);
    frameTimer = saved;
    frameDelta = savedDelta;
}

} // namespace
