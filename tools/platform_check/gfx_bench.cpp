// Measures the CPU time spent per frame on a few thousand sprites (scaled,
// rotated, tinted), on the drawing thread. In the "one batch" run every sprite
// comes from one image in one blend mode, so nothing reaches the driver before
// flip() and the draw time is our code alone; the "mixed" run switches image
// and blend mode every few hundred sprites, so its draw time includes the
// driver's work on each flushed batch (with a software GL, its vertex work).
//   gfx_bench [sprites] [frames]
#include "platform/platform.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

plat::Image makeSheet()
{
    plat::TPixmap pm(64 * 4, 64);
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32, dy = y - 32;
                const bool in = dx * dx + dy * dy < 30 * 30;
                pm.write(f * 64 + x, y, in ? 0xFF000000u | (0x3F3F3F * (f + 1)) | (x << 2) : 0);
            }
    auto img = plat::loadAnimImageFromPixmap(pm, 64, 64, 0, 4, plat::FILTEREDIMAGE);
    plat::midHandleImage(img);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    const int sprites = argc > 1 ? std::atoi(argv[1]) : 4000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    plat::init(plat::Backend::Real);
    plat::setWindowTitle(u"gfx bench");
    if (!plat::openGraphics(800, 600, 0)) {
        std::puts("no window");
        return 1;
    }
    auto sheet = makeSheet();
    auto other = makeSheet();
    for (bool mixed : {false, true}) {
        double drawCpu = 0, flipCpu = 0;
        const auto wallStart = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            const double t0 = cpuMs();
            plat::cls();
            for (int i = 0; i < sprites; ++i) {
                // Runs of sprites share an image and blend, as boards and particle lists do.
                plat::setBlend(!mixed || i % 1000 < 700 ? plat::ALPHABLEND : plat::LIGHTBLEND);
                plat::setColor(255, 128 + i % 128, 255);
                plat::setAlpha(0.5f + (i % 50) / 100.f);
                plat::setScale(0.5f + (i % 7) / 10.f, 0.5f + (i % 7) / 10.f);
                plat::setRotation(static_cast<float>((i * 7 + f) % 360));
                plat::drawImage(!mixed || i % 500 < 400 ? sheet : other, static_cast<float>((i * 37) % 800),
                                static_cast<float>((i * 91 + f) % 600), i % 4);
            }
            if (mixed) {
                plat::setRotation(0.f);
                plat::setScale(1.f, 1.f);
                plat::setBlend(plat::ALPHABLEND);
                for (int i = 0; i < 50; ++i)
                    plat::drawRect(static_cast<float>(i * 16), 10.f, 10.f, 10.f);
                plat::drawText(u"The quick brown fox jumps over the lazy dog 0123456789", 10.f, 580.f);
            }
            const double t1 = cpuMs();
            plat::flip();
            const double t2 = cpuMs();
            drawCpu += t1 - t0;
            flipCpu += t2 - t1;
        }
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
        std::printf("%s: %d sprites, %d frames: draw calls %.3f ms CPU/frame, flip %.3f ms CPU/frame, %.1f fps\n",
                    mixed ? "mixed" : "one batch", sprites, frames, drawCpu / frames, flipCpu / frames,
                    frames * 1000.0 / wall);
    }
    plat::shutdown();
    return 0;
}
