// Where the w x h picture lies in a window of another size (scaled to fit,
// centred, bars around it), and how window positions map back to picture
// positions. Pure functions, so they are tested without a window.
#pragma once

namespace plat {

struct Letterbox {
    int x = 0, y = 0, w = 0, h = 0; // the picture's rectangle in window pixels
};

Letterbox fitLetterbox(int pictureW, int pictureH, int windowW, int windowH);
// Window pixel -> picture pixel, clamped to the picture.
void windowToPicture(const Letterbox& box, int pictureW, int pictureH, int wx, int wy, int& px, int& py);
// Picture pixel -> window pixel (for moving the pointer).
void pictureToWindow(const Letterbox& box, int pictureW, int pictureH, int px, int py, int& wx, int& wy);

} // namespace plat
