// The per-frame mouse state every screen and widget reads: position and movement,
// presses of this frame, a left hold that rises after more than 100 ms down, and
// inclusive rectangle tests. The most recently constructed TMouse is the current one.
#pragma once

#include "platform/platform.h"

#include <memory>
#include <vector>

class TCursor {
public:
    String _id;
    plat::Image _img;   // one frame or an animation strip
    int _time = 0;      // ms of the next frame step
    int _timeDelta = 0; // ms per frame; 0 for a still cursor
    int _frame = 0;
    int _maxFrames = 0; // index of the last frame; 0 for a still cursor
    int _hx = 0;
    int _hy = 0;

    void draw(int x, int y) const;
    // Steps the animation when its time has come; 1 when it stepped.
    int update();
};

class TMouse {
public:
    std::vector<std::shared_ptr<TCursor>> listaKursorow;
    int x = 0, y = 0;   // this frame
    int px = 0, py = 0; // previous frame
    int vx = 0, vy = 0; // px - x, py - y
    int leftPressed = 0;  // presses since the previous update
    int rightPressed = 0;
    int leftHolded = 0;   // 1 while the left button has been down more than 100 ms
    int rightHolded = 0;  // only cleared
    int middleHit = 0;
    int middleHold = 0;
    int _v = 1; // the cursor is drawn
    std::shared_ptr<TCursor> cur;
    plat::Image point;
    int _leftHolded = 0;     // latch, set at the first update that sees the left button down
    int _leftHoldedTime = 0; // ms of the last update that saw the left button up

    // Records itself as the current mouse.
    TMouse();
    ~TMouse();
    TMouse(const TMouse&) = delete;
    TMouse& operator=(const TMouse&) = delete;

    void update();
    // Flushes the platform's mouse (held buttons too) and clears presses and holds.
    void clear();
    // 1 when x <= mouse x <= x + w and y <= mouse y <= y + h.
    int inRect(int rx, int ry, int w, int h) const;
    // The same test against anything with float x, y, w, h (a TDim).
    template <class Dim>
    int inDim(const Dim& dim) const
    {
        return dim.x <= x && x <= dim.x + dim.w && dim.y <= y && y <= dim.y + dim.h ? 1 : 0;
    }
    void draw() const;
    void show();
    void hide();
    // A still cursor from an image object.
    void loadCursor(const String& name, const plat::Image& image, int hx, int hy, int frames = 1,
                    int frameTime = 0);
    // From a file: frames >= 2 cuts a strip of that many frames side by side.
    void loadCursor(const String& name, const String& path, int hx, int hy, int frames = 1,
                    int frameTime = 0);
    // The last cursor named so (without regard to case) becomes current.
    void setCursor(StringView name);
};

// Created by programMain; screens read it.
extern std::shared_ptr<TMouse> mouse;

// The most recently constructed mouse (widgets read it); null when none exists.
TMouse* getActiveMouse();
