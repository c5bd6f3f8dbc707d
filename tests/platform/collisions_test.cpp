// Pixel-exact collisions in layers.
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

// The drawing scale, rotation and collision layers belong to the platform layer, not to a test, so
// they are put back to neutral before each test and again after it for the tests that follow.
class Collisions : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setScale(1.f, 1.f);
        plat::setRotation(0.f);
        plat::resetCollisions();
        // A 10 x 10 square whose left half is solid.
        plat::TPixmap pm(10, 10);
        // Columns 0 to 4 become opaque white and columns 5 to 9 keep the pixmap's initial fill, so
        // a hit depends on the pixel and not just on the bounds.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 5; ++x)
                pm.write(x, y, 0xFFFFFFFF);
        half = plat::loadImageFromPixmap(pm, 0);
        probe = plat::loadImageFromPixmap(plat::TPixmap(1, 1, 0xFFFFFFFF), 0);
    }
    void TearDown() override
    {
        plat::setScale(1.f, 1.f);
        plat::setRotation(0.f);
        plat::resetCollisions();
    }
    // Reads the ids stored under one opaque pixel. The write mask is 0, so probing leaves the
    // layers as they were, but the current scale and rotation still apply to the probe.
    std::vector<intptr_t> at(float x, float y, int mask = 1)
    {
        return plat::collideImage(probe, x, y, 0, mask, 0);
    }
    plat::Image half, probe;
};

TEST_F(Collisions, ProbeHitsOnlySolidPixelsUnderTheHandle)
{
    // The handle of a 10 x 10 image becomes (5, 5), so placing it at 100 puts its first column at
    // 95.
    plat::midHandleImage(half);
    plat::collideImage(half, 100.f, 100.f, 0, 0, 1, 7); // covers 95..104, solid 95..99
    // (100, 100) lies inside the image but on its empty half, while 94 and 105 are one pixel
    // outside its edges.
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {{95, 95, true}, {99, 104, true}, {100, 100, false}, {94, 100, false}, {97, 105, false},
                 {97, 94, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        EXPECT_EQ(at(c.x, c.y), c.hit ? std::vector<intptr_t>{7} : std::vector<intptr_t>{});
    }
}

TEST_F(Collisions, ScaleAndRotationMoveTheSolidPart)
{
    // The turn is about the top-left corner at (50, 50): column 0 lands on 49 and column 4 on 45.
    plat::setRotation(180.f); // covers 40..49 both ways, the solid half now 45..49 across
    plat::collideImage(half, 50.f, 50.f, 0, 0, 1, 1);
    plat::setRotation(0.f);
    EXPECT_TRUE(at(44.f, 45.f).empty());
    EXPECT_EQ(at(45.f, 45.f).size(), 1u);
    EXPECT_EQ(at(49.f, 40.f).size(), 1u);
    EXPECT_TRUE(at(50.f, 45.f).empty());

    plat::resetCollisions();
    plat::setScale(2.f, 1.f);
    plat::collideImage(half, 0.f, 0.f, 0, 0, 1, 1); // solid 0..9 across
    plat::setScale(1.f, 1.f);
    EXPECT_EQ(at(9.f, 0.f).size(), 1u);
    EXPECT_TRUE(at(10.f, 0.f).empty());
}

TEST_F(Collisions, LayersAreChosenByMaskAndResetSeparately)
{
    plat::collideImage(half, 0.f, 0.f, 0, 0, 1, 11);
    plat::collideImage(half, 0.f, 0.f, 0, 0, 2, 22);
    // One call can write to several layers, and the id is still reported once when the probe reads
    // them all.
    plat::collideImage(half, 0.f, 0.f, 0, 0, 2 | 4, 33);
    EXPECT_EQ(at(1.f, 1.f, 1), std::vector<intptr_t>{11});
    EXPECT_EQ(at(1.f, 1.f, 4), std::vector<intptr_t>{33});
    EXPECT_EQ(at(1.f, 1.f, -1), (std::vector<intptr_t>{11, 22, 33}));
    // Clearing layer 2 drops 22, but 33 survives through its copy in layer 4.
    plat::resetCollisions(2);
    EXPECT_EQ(at(1.f, 1.f, -1), (std::vector<intptr_t>{11, 33}));
    plat::resetCollisions();
    EXPECT_TRUE(at(1.f, 1.f, -1).empty());
}

TEST_F(Collisions, TestingFirstThenWriting)
{
    // An image is never reported against itself by the same call.
    EXPECT_TRUE(plat::collideImage(half, 0.f, 0.f, 0, 1, 1, 5).empty());
    // At x = 2 the solid columns are 2 to 6, which overlap columns 0 to 4 of id 5.
    EXPECT_EQ(plat::collideImage(half, 2.f, 0.f, 0, 1, 1, 6), std::vector<intptr_t>{5});
    EXPECT_EQ(plat::collideImage(half, 1.f, 0.f, 0, 1, 0, 0), (std::vector<intptr_t>{5, 6}));
}

} // namespace
