/*
 * Checks the order in which tree decorations reach the screen, from the sort keys of single queued
 * images up to a whole scene. Images go into numbered layers of a TZBuffer, each layer is sorted
 * by key and drawn, and drawing empties it. The early tests use local buffers, while records and
 * the tree screen queue into the shared zBuffer, so tests that queue there without drawing clear
 * it themselves. Draw order is read from the headless draw log, which is cleared just before the
 * drawing under test.
 */
#include "tree_fixture.h"

#include "tree/z_buffer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using tree_test::record;
using tree_test::solidImage;

class ZBufferTest : public tree_test::TreeFixture {};

TEST_F(ZBufferTest, SortKeyIsRowMajorUnlessZIsNegative)
{
    const auto img = solidImage(20, 20); // handle x 10
    TZBuffer zb;
    // The key is x plus the image's own handle x plus 800 per row, here 30 + 10 + 1600 = 1640. A
    // positive z, as in the next call, leaves it unchanged.
    EXPECT_EQ(zb.addImage(1, img, 0, 30, 2, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0)->z, 30 + 10 + 2 * 800);
    EXPECT_EQ(zb.addImage(1, img, 123456, 30, 2, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0)->z, 1640);
    // With z = -5 the row becomes 5 instead of y = 2, giving 4040.
    EXPECT_EQ(zb.addImage(1, img, -5, 30, 2, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0)->z, 30 + 10 + 5 * 800);
    // A negative y stays the row even when z is negative: 40 - 1600 = -1560.
    EXPECT_EQ(zb.addImage(1, img, -5, 30, -2, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0)->z, 30 + 10 - 2 * 800);
    auto item = zb.addImage(2, img, 0, 1, 1, 3, 4, 0, 0.5f, 10, 20, 30, 0, 1, 1, -1);
    EXPECT_EQ(item->r, 10);
    EXPECT_EQ(item->g, 20);
    EXPECT_EQ(item->b, 30);
    EXPECT_EQ(item->bb, plat::ALPHABLEND);
    EXPECT_EQ(zb.layers[1].size(), 4u);
    // Layers outside the queue take nothing.
    zb.addImage(9, img, 0, 1, 1, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0);
    EXPECT_TRUE(zb.layers[9].empty());
    // Keys far apart (a broken save's positions) still sort in ascending order.
    TZBuffer far;
    // 3000000 * 800 is 2.4 billion, more than an int holds, so the key stops at the int maximum
    // instead of wrapping to a negative number.
    const auto low = far.addImage(0, img, 0, 0, 3000000, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0);
    const auto high = far.addImage(0, img, -5, 0, -3000000, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0);
    EXPECT_EQ(low->z, std::numeric_limits<int>::max());
    far.sortLayer(0);
    // The item queued second must come first. The two keys lie further apart than an int can
    // express, so a comparison by int subtraction would overflow.
    EXPECT_EQ(far.layers[0].front(), high);
    auto bauble = record<TBombkaData>(1, 1);
    bauble->drawWithHandle(0, 3000000, nullptr, 0.f);
    ASSERT_EQ(zBuffer->layers[4].size(), 1u);
    EXPECT_EQ(zBuffer->layers[4].front()->z, std::numeric_limits<int>::max());
    zBuffer->clearAllLayers();
}

TEST_F(ZBufferTest, LayerDrawsInKeyOrderStableForEqualKeysThenEmpties)
{
    const auto a = solidImage(4, 4, false), b = solidImage(4, 4, false), c = solidImage(4, 4, false);
    TZBuffer zb;
    zb.addImage(3, a, 0, 50, 100, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0); // lower on screen: in front
    zb.addImage(3, b, 0, 10, 20, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0);
    zb.addImage(3, c, 0, 10, 20, 0, 0, 0, 1, 255, 255, 255, 0, 1, 1, 0); // same key as b, queued later
    // Its key, 5 + 200 * 800 = 160005, is the largest in the layer, ahead of 80050 for the first
    // item and 16010 for the equal pair, so it is drawn last.
    auto glow = zb.addImage(3, a, 0, 5, 200, 2, 2, 0, 0.4f, 255, 255, 255, 0, 1, 1, -1);
    // The blend is changed after queueing and must still show in the log, so the returned item has
    // to be the queued one, not a copy.
    glow->bb = plat::LIGHTBLEND;
    zb.sortLayer(3);
    plat::headless::clearDrawLog();
    zb.drawLayer(3);
    const auto& log = plat::headless::drawLog();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].image, b.get());
    EXPECT_EQ(log[1].image, c.get());
    EXPECT_EQ(log[2].image, a.get());
    EXPECT_EQ(log[3].blend, plat::LIGHTBLEND);
    EXPECT_FLOAT_EQ(log[3].alpha, 0.4f);
    EXPECT_EQ(plat::imageHandleX(a), 0.f); // the item's own handle is put back
    EXPECT_TRUE(zb.layers[3].empty());
}

TEST_F(ZBufferTest, RecordsChooseTheirLayerFromTheTreeImageUnderThem)
{
    auto bauble = record<TBombkaData>(1, 1);
    struct Case {
        int x, y, layer;
    };
    // Layer 0 lies in front of tree image 0, and higher numbers up to 4 lie further back, behind
    // more of the tree.
    const Case cases[] = {{120, 300, 0}, {250, 300, 1}, {399, 260, 2}, {450, 340, 3}, {599, 349, 4}, {650, 300, 4},
                          {300, 100, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(bauble->obliczWarstwe(c.x, c.y), c.layer) << c.x << "," << c.y;
    auto light = record<TLampkaData>(1, 1);
    // A light takes layer 0 even here, where a bauble would go to layer 4.
    EXPECT_EQ(light->obliczWarstwe(550, 300), 0);
    auto star = record<TOzdobkaData>(1, 1);
    star->opis = u"GWIAZDA";
    EXPECT_EQ(star->drawWithHandle(550, 300, nullptr, 0), 6);
    auto gift = record<TDekorData>(1, 1);
    // Floor decorations split by y alone at this x: up to 520 they go to layer 5, from 521 to
    // layer 6.
    EXPECT_EQ(gift->obliczWarstwe(250, 520), 5);
    EXPECT_EQ(gift->obliczWarstwe(250, 521), 6);
    zBuffer->clearAllLayers();
}

TEST_F(ZBufferTest, FloorDecorationsGrowWithDepthAndQueueInTheirLayer)
{
    // From 480 to 580 the scale rises linearly by 0.004 a pixel, so 530 gives 0.6 + 50 * 0.004 =
    // 0.8. Outside that band it is 1.
    const std::pair<int, float> cases[] = {{479, 1.f}, {480, 0.6f}, {530, 0.8f}, {580, 1.f}, {581, 1.f}, {600, 1.f}};
    for (const auto& [y, s] : cases)
        EXPECT_FLOAT_EQ(TDekorData::perspectiveScale(y), s) << y;
    auto gift = record<TDekorData>(1, 1, 20, 20, 10, 19, 3.f);
    // The return value is 0 although the item lands in layer 6, so the queue itself has to be
    // inspected.
    EXPECT_EQ(gift->drawWithHandle(200, 530, nullptr, 0), 0);
    ASSERT_EQ(zBuffer->layers[6].size(), 1u);
    EXPECT_FLOAT_EQ(zBuffer->layers[6].front()->sx, 0.8f);
    EXPECT_EQ(zBuffer->layers[6].front()->frame, -1);
    EXPECT_EQ(zBuffer->layers[6].front()->hy, 19);
    // The screen's scale multiplies the depth scale: y = 500 gives 0.68, and half of that is 0.34.
    treeScreen->actS = 0.5f;
    gift->drawWithHandle(200, 500, nullptr, 0);
    EXPECT_FLOAT_EQ(zBuffer->layers[5].front()->sx, 0.34f);
    zBuffer->clearAllLayers();
}

TEST_F(ZBufferTest, SceneDrawsLayersBetweenTheTreeImagesAndChainsOnTop)
{
    // The spots pick the layers: y = 500 puts the floor decoration in layer 5, the baubles go to
    // layers 4 and 0, and the light shares the back bauble's spot but goes to layer 0.
    auto far = createDekor(record<TDekorData>(1, 1), 250, 500);
    auto back = createBombka(record<TBombkaData>(2, 1), 550, 300);
    auto front = createBombka(record<TBombkaData>(3, 1), 120, 300);
    auto light = createLampka(record<TLampkaData>(4, 1), 550, 300);
    std::static_pointer_cast<TLampkaData>(light->data)->light = solidImage(8, 8);
    auto chain = createLancuch(record<TLancuchData>(5, 1, 4, 4), 200, 280, 200, 280);
    profile->all = {far, back, front, light, chain};
    plat::headless::clearDrawLog();
    // This call queues the baubles, the light and the floor decoration but draws the chain
    // directly. The next one draws the tree images with the layers between them, so the order of
    // the two calls matters.
    treeScreen->_drawOzdoby();
    treeScreen->_drawChoinka();
    std::vector<const plat::TImage*> order;
    for (const auto& call : plat::headless::drawLog())
        order.push_back(call.image);
    // Index of the image's first draw, or -1 if it was not drawn. Images are told apart by
    // pointer.
    auto pos = [&](const plat::Image& img) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == img.get())
                return static_cast<int>(i);
        return -1;
    };
    // The chain is drawn both under and over the tree, so its last draw has to be searched for
    // from the end.
    auto lastPos = [&](const plat::Image& img) {
        for (size_t i = order.size(); i-- > 0;)
            if (order[i] == img.get())
                return static_cast<int>(i);
        return -1;
    };
    const auto& tree = treeScreen->choinka;
    const int chainFirst = pos(chain->data->gfx);
    const int chainAgain = lastPos(chain->data->gfx);
    EXPECT_LT(chainFirst, pos(tree[4])); // drawn at once, under the tree
    EXPECT_LT(pos(far->data->gfx), pos(tree[4]));
    EXPECT_LT(pos(tree[4]), pos(back->data->gfx));
    EXPECT_LT(pos(back->data->gfx), pos(tree[3]));
    EXPECT_LT(pos(tree[0]), pos(front->data->gfx));
    EXPECT_LT(pos(tree[0]), pos(light->data->gfx));
    EXPECT_GT(chainAgain, pos(tree[0]));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(zBuffer->layers[static_cast<size_t>(i)].empty());
}

// A decoration being moved is carried in front of every branch and the shop,
// even where it would hang behind the tree; the others stay in their layers.
TEST_F(ZBufferTest, AMovedDecorationIsDrawnAboveTheTree)
{
    // Both baubles have the same stored position, so only being picked can account for a
    // difference in their draw order.
    auto moved = createBombka(record<TBombkaData>(1, 1), 120, 300);
    auto hung = createBombka(record<TBombkaData>(2, 1), 120, 300);
    profile->all = {moved, hung};
    treeScreen->pickedOb = moved;
    treeScreen->panelL = solidImage(104, 530);
    treeScreen->per = 1.f;
    mouseAt(550, 300); // where a bauble hangs in layer 4, behind tree images 3..0
    plat::headless::clearDrawLog();
    treeScreen->_drawOzdoby();
    treeScreen->_drawChoinka();
    treeScreen->_drawPanels();
    treeScreen->_drawMoved();
    // Each index is overwritten on every match, so it ends up as the image's last draw.
    int movedAt = -1, hungAt = -1, treeAt = -1, panelAt = -1, i = 0;
    for (const auto& call : plat::headless::drawLog()) {
        if (call.image == moved->data->gfx.get())
            movedAt = i;
        if (call.image == hung->data->gfx.get())
            hungAt = i;
        if (call.image == treeScreen->choinka[0].get())
            treeAt = i;
        if (call.image == treeScreen->panelL.get())
            panelAt = i;
        ++i;
    }
    EXPECT_GT(hungAt, treeAt); // in front of tree image 0, as its spot says
    EXPECT_GT(movedAt, treeAt);
    // An undrawn panel would leave -1 here, and the comparison below would then pass without
    // proving anything.
    ASSERT_GE(panelAt, 0);
    EXPECT_GT(movedAt, panelAt);
    EXPECT_EQ(moved->x, 120.f); // the update moves it; drawing does not
    for (const auto& layer : zBuffer->layers)
        EXPECT_TRUE(layer.empty());
    treeScreen->pickedOb = nullptr;
}

TEST(RectsOverlap, CornersOfTheFirstInsideTheSecond)
{
    EXPECT_EQ(rectsOverlap(0, 0, 5, 5, 0, 0, 10, 10), 1);
    EXPECT_EQ(rectsOverlap(10, 0, 5, 5, 0, 0, 10, 10), 1);  // x inclusive at the right edge
    EXPECT_EQ(rectsOverlap(0, 10, 5, 5, 0, 0, 10, 10), 0);  // y exclusive at the bottom
    EXPECT_EQ(rectsOverlap(-5, -5, 5, 5, 0, 0, 10, 10), 1); // bottom-right corner inside
    // The first rectangle covers the second completely, yet none of its corners lies inside it, so
    // the result is 0. The order of the two rectangles therefore matters.
    EXPECT_EQ(rectsOverlap(-20, -20, 50, 50, 0, 0, 10, 10), 0);
}

} // namespace
