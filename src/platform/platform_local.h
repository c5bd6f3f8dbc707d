// Seams between the platform's own modules (graphics/input and audio/system
// are built separately); nothing outside src/platform includes this.
#pragma once

#include "platform/platform.h"

namespace plat::detail {

// system.cpp: the clock is real or fake by backend.
void systemInit(Backend backend);
// Called by flip() in the headless backend to move the fake clock on.
void advanceFakeClockForFlip();

// audio.cpp: opens the device for the real backend (silent fallback when none).
void audioInit(Backend backend);
void audioShutdown();

// loading_frames.cpp: called as a file is read for a load; runs the loading
// frames' step when a frame is due.
void loadingFrameIfDue();
// sdl_window.cpp: the next frame's time has come.
namespace gl {
bool frameDue();
}

} // namespace plat::detail
