/*
 * Queues the tree scene's images into layers, sorts each layer by its key and draws it, emptying
 * the queue on the way. Items are shared with the caller, so a returned item can still be changed
 * until it is drawn. The second half tests points against images: an image is first written into
 * the collision layer, then the probe pixel is tested against it, so a write must come before each
 * group of tests.
 */
#include "tree/z_buffer.h"

#include "core/num_util.h"

#include <cmath>

std::shared_ptr<TZBuffer> zBuffer;
plat::Image pixelImage;

ZBufferItem TZBuffer::addImage(int layer, const plat::Image& img, int z, int x, int y, int hx, int hy, int simple,
                               float a, int r, int g, int b, float rot, float sx, float sy, int frame)
{
    auto item = std::make_shared<TZBufferItem>();
    item->simple = simple;
    item->img = img;
    item->x = x;
    item->y = y;
    // The handle is read now, so a later change to the image's handle does not alter the sort key.
    const float hX = plat::imageHandleX(img);
    // A negative z stands in for the row. With x 100 and handle x 20, y 3 gives key 2520, while z
    // -2 gives 1720 and sorts the image as if at row 2.
    if (z < 0 && y >= 0)
        item->z = truncToInt(static_cast<float>(x) + hX + std::fabs(static_cast<float>(z)) * static_cast<float>(SCREEN_WIDTH));
    else
        item->z = truncToInt(static_cast<float>(x) + hX + static_cast<float>(y) * SCREEN_WIDTH);
    item->frame = frame;
    item->a = a;
    item->sx = sx;
    item->sy = sy;
    item->rot = rot;
    item->r = r;
    item->g = g;
    item->b = b;
    item->hx = hx;
    item->hy = hy;
    // Comes before the range check, so with the override on, an item with an invalid layer is
    // queued as well.
    if (onlyLayer >= 0 && onlyLayer < ileWarstw)
        layer = onlyLayer;
    if (layer >= 0 && layer < ileWarstw)
        layers[static_cast<size_t>(layer)].push_back(item);
    return item;
}

ZBufferItem TZBuffer::addObject(int layer, const std::shared_ptr<void>& obj, int x, int y, int z)
{
    auto item = std::make_shared<TZBufferItem>();
    item->obj = obj;
    item->x = x;
    item->y = y;
    // 0 means no key was given, and the key is then derived from the position: x 10, y 2 gives
    // 1610.
    item->z = z != 0 ? z : x + y * SCREEN_WIDTH;
    if (layer >= 0 && layer < ileWarstw)
        layers[static_cast<size_t>(layer)].push_back(item);
    return item;
}

void TZBuffer::clearAllLayers()
{
    for (int i = 0; i < ileWarstw; ++i)
        layers[static_cast<size_t>(i)].clear();
}

void TZBuffer::sortAllLayers()
{
    for (int i = 0; i < ileWarstw; ++i)
        sortLayer(i);
}

int TZBuffer::sortZBuffer(const TZBufferItem& a, const TZBufferItem& b)
{
    // The sign of a.z - b.z, which itself could overflow for far-apart keys.
    return (a.z > b.z) - (a.z < b.z);
}

void TZBuffer::sortLayer(int i)
{
    if (i < 0 || i >= ileWarstw)
        return;
    // std::list::sort is stable: equal keys keep their queueing order.
    layers[static_cast<size_t>(i)].sort(
        [](const ZBufferItem& a, const ZBufferItem& b) { return sortZBuffer(*a, *b) < 0; });
}

void TZBuffer::drawAllLayers()
{
    sortAllLayers();
    plat::setBlend(plat::ALPHABLEND);
    for (int i = 0; i < ileWarstw; ++i)
        drawLayer(i, 0);
    // Each used layer has already been emptied by drawLayer, so the queue starts the next frame
    // with nothing left over.
    clearAllLayers();
}

void TZBuffer::drawLayer(int i, int)
{
    if (i < 0 || i >= ileWarstw)
        return;
    // Blend, scale, rotation and colour are set for each item and not restored afterwards, so
    // later drawing starts from the last item's state.
    plat::setAlpha(1.f);
    plat::setRotation(0.f);
    plat::setScale(1.f, 1.f);
    plat::setColor(255, 255, 255);
    auto& layer = layers[static_cast<size_t>(i)];
    for (const auto& item : layer) {
        plat::setBlend(item->bb);
        plat::setAlpha(item->a);
        plat::setScale(item->sx, item->sy);
        plat::setRotation(item->rot);
        plat::setColor(item->r, item->g, item->b);
        if (item->frame == -1) {
            // The handle belongs to the image, which other items may share, so it is put back
            // after drawing with the item's own one.
            const float oldX = plat::imageHandleX(item->img);
            const float oldY = plat::imageHandleY(item->img);
            plat::setImageHandle(item->img, static_cast<float>(item->hx), static_cast<float>(item->hy));
            plat::drawImage(item->img, static_cast<float>(item->x), static_cast<float>(item->y), 0);
            plat::setImageHandle(item->img, std::trunc(oldX), std::trunc(oldY));
        } else {
            plat::drawImage(item->img, static_cast<float>(item->x), static_cast<float>(item->y), item->frame);
        }
    }
    layer.clear();
}

int rectsOverlap(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2)
{
    // For a first rectangle at (0, 0) sized 10 by 10 and a second at (5, 5) sized 20 by 20, the
    // corner (10, 10) lies inside, giving 1.
    auto inside = [&](float px, float py) { return px >= x2 && px <= x2 + w2 && py >= y2 && py < y2 + h2; };
    return inside(x1, y1) || inside(x1 + w1, y1 + h1) ? 1 : 0;
}

void writeTreeCollision(const plat::Image& img, float x, float y)
{
    plat::resetCollisions();
    addTreeCollision(img, x, y);
}

void addTreeCollision(const plat::Image& img, float x, float y)
{
    plat::collideImage(img, x, y, 0, 0, TREE_COLLISION_MASK);
}

int pointHitsTreeLayer(int px, int py)
{
    // The probe must be tested at its own size and unrotated; the caller's drawing state is saved
    // and put back around the test.
    float sx = 1.f, sy = 1.f;
    plat::getScale(sx, sy);
    const float rot = plat::getRotation();
    plat::setScale(1.f, 1.f);
    plat::setRotation(0.f);
    // Reads the tree layer but writes to none, so repeated probes do not add to what is tested.
    const bool hit = !plat::collideImage(pixelImage, static_cast<float>(px), static_cast<float>(py), 0,
                                         TREE_COLLISION_MASK, 0)
                           .empty();
    plat::setScale(sx, sy);
    plat::setRotation(rot);
    return hit ? 1 : 0;
}
