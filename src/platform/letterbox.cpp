#include "platform/letterbox.h"

#include <algorithm>

namespace plat {

Letterbox fitLetterbox(int pictureW, int pictureH, int windowW, int windowH)
{
    Letterbox box;
    if (pictureW <= 0 || pictureH <= 0 || windowW <= 0 || windowH <= 0)
        return box;
    // Compare the aspect ratios in integers so an exact fit gives no bar.
    if (static_cast<long long>(windowW) * pictureH <= static_cast<long long>(windowH) * pictureW) {
        box.w = windowW;
        box.h = static_cast<int>(static_cast<long long>(windowW) * pictureH / pictureW);
    } else {
        box.h = windowH;
        box.w = static_cast<int>(static_cast<long long>(windowH) * pictureW / pictureH);
    }
    box.x = (windowW - box.w) / 2;
    box.y = (windowH - box.h) / 2;
    return box;
}

void windowToPicture(const Letterbox& box, int pictureW, int pictureH, int wx, int wy, int& px, int& py)
{
    if (box.w <= 0 || box.h <= 0) {
        px = std::clamp(wx, 0, std::max(0, pictureW - 1));
        py = std::clamp(wy, 0, std::max(0, pictureH - 1));
        return;
    }
    const long long dx = static_cast<long long>(wx - box.x) * pictureW;
    const long long dy = static_cast<long long>(wy - box.y) * pictureH;
    // Floor division, so positions left of or above the picture stay outside it before clamping.
    auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    px = std::clamp(static_cast<int>(floorDiv(dx, box.w)), 0, pictureW - 1);
    py = std::clamp(static_cast<int>(floorDiv(dy, box.h)), 0, pictureH - 1);
}

void pictureToWindow(const Letterbox& box, int pictureW, int pictureH, int px, int py, int& wx, int& wy)
{
    if (box.w <= 0 || box.h <= 0 || pictureW <= 0 || pictureH <= 0) {
        wx = px;
        wy = py;
        return;
    }
    // Aim at the centre of the window pixels that show the picture pixel.
    wx = box.x + static_cast<int>((static_cast<long long>(px) * box.w + box.w / 2) / pictureW);
    wy = box.y + static_cast<int>((static_cast<long long>(py) * box.h + box.h / 2) / pictureH);
}

} // namespace plat
