// The layered drawing queue of the tree scene. Items are queued into layers
// 0..7, each layer sorted by a row-major key (x + y * 800, stable for equal
// keys) and drawn between the tree images, then emptied. Also the opaque-pixel
// point test that the layer rule, the hover tests and the spot tests share.
#pragma once

#include "platform/platform.h"

#include <array>
#include <list>
#include <memory>

class TZBufferItem {
public:
    int simple = 0; // stored, never read
    plat::Image img;
    std::shared_ptr<void> obj; // only addObject sets it; nothing draws it
    int x = 0, y = 0;
    int z = 0;      // sort key
    int frame = 0;  // -1: frame 0 drawn with the item's own handle (hx, hy)
    float a = 0;
    float sx = 0, sy = 0;
    float rot = 0;
    int r = 0, b = 0, g = 0;
    int hx = 0, hy = 0;
    int bb = plat::ALPHABLEND;
};

using ZBufferItem = std::shared_ptr<TZBufferItem>;
using TZBufferLayer = std::list<ZBufferItem>;

class TZBuffer {
public:
    std::array<TZBufferLayer, 10> layers; // slots 0..7 are used
    int ileWarstw = 8;
    int SCREEN_WIDTH = 800;
    // While 0..7, every image goes into this layer whatever layer it asks
    // for: what the player carries is queued as if hung, yet drawn on top.
    int onlyLayer = -1;

    // Key: truncate(x + hX + |z| * 800) when z < 0 and y >= 0, else
    // truncate(x + hX + y * 800), hX being the image's current handle x.
    // A layer outside 0..7 queues nothing and returns a detached item.
    ZBufferItem addImage(int layer, const plat::Image& img, int z, int x, int y, int hx, int hy, int simple,
                         float a, int r, int g, int b, float rot, float sx, float sy, int frame);
    ZBufferItem addObject(int layer, const std::shared_ptr<void>& obj, int x, int y, int z);
    void clearAllLayers();
    void sortAllLayers();
    void sortLayer(int i);
    void drawAllLayers();
    // Draws layer i in list order, then empties it. The flag is unused.
    void drawLayer(int i, int flag = 0);
    static int sortZBuffer(const TZBufferItem& a, const TZBufferItem& b);
    int markOverlapping(int, int, int, int, int) { return 0; }
};

// The layer nothing hangs in: held things are drawn from it above the scene.
constexpr int HELD_LAYER = 7;

// 1 when the first rectangle's top-left or bottom-right corner lies in the
// second (x inclusive at both edges, y inclusive at the top only).
int rectsOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);

// Collision layer 1, where the tree scene writes what it tests.
constexpr int TREE_COLLISION_MASK = 1 << 1;
// Empties the collision layers and writes frame 0 of img at (x, y) into layer 1
// under its handle and the current scale and rotation.
void writeTreeCollision(const plat::Image& img, float x, float y);
// Adds frame 0 of img to layer 1 without emptying it first.
void addTreeCollision(const plat::Image& img, float x, float y);
// 1 when the probe pixel at (px, py), at scale 1, overlaps anything in layer 1.
// Leaves the drawing scale and rotation as they were.
int pointHitsTreeLayer(int px, int py);

extern std::shared_ptr<TZBuffer> zBuffer;
// "gfx/pixel.png": the 1x1 probe of the pixel-exact hit tests on the tree.
extern plat::Image pixelImage;
