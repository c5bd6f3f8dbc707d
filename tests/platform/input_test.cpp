// Polled input: hits consumed by the query that reads them, flushing and the
// window-close request.
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::flushKeys();
        plat::flushMouse();
        plat::appTerminate();
    }
};

TEST_F(Input, KeyHitsAreCountedAndConsumedPerKey)
{
    plat::headless::pressKey(plat::key::Escape);
    plat::headless::pressKey(plat::key::Escape);
    plat::headless::pressKey(plat::key::F4);
    EXPECT_TRUE(plat::keyDown(plat::key::Escape));
    EXPECT_EQ(plat::keyHit(plat::key::Escape), 2);
    EXPECT_EQ(plat::keyHit(plat::key::Escape), 0);
    EXPECT_TRUE(plat::keyDown(plat::key::Escape)); // held until released
    plat::headless::releaseKey(plat::key::Escape);
    EXPECT_FALSE(plat::keyDown(plat::key::Escape));
    EXPECT_EQ(plat::keyHit(plat::key::F4), 1);
    for (int vk : {-1, 0, plat::key::Count, 1000}) {
        plat::headless::pressKey(vk);
        EXPECT_EQ(plat::keyHit(vk), 0);
        EXPECT_FALSE(plat::keyDown(vk));
    }
}

TEST_F(Input, TypedCharactersQueueInOrderAndFlushWithTheKeys)
{
    for (int ch : {int{'a'}, 0x0105, plat::key::Backspace, plat::key::Enter, plat::key::Escape})
        plat::headless::typeChar(ch);
    EXPECT_EQ(plat::getChar(), 'a');
    EXPECT_EQ(plat::getChar(), 0x0105);
    EXPECT_EQ(plat::getChar(), 8);
    plat::headless::pressKey(plat::key::A);
    plat::flushKeys();
    EXPECT_EQ(plat::getChar(), 0);
    EXPECT_EQ(plat::keyHit(plat::key::A), 0);
    EXPECT_FALSE(plat::keyDown(plat::key::A));
}

TEST_F(Input, MousePressesAreConsumedAndFlushClearsHeldButtons)
{
    plat::headless::setMouse(123, 456);
    EXPECT_EQ(plat::mouseX(), 123);
    EXPECT_EQ(plat::mouseY(), 456);
    plat::headless::pressButton(1);
    plat::headless::releaseButton(1);
    plat::headless::pressButton(1);
    plat::headless::pressButton(2);
    EXPECT_EQ(plat::mouseHit(1), 2);
    EXPECT_EQ(plat::mouseHit(1), 0);
    EXPECT_TRUE(plat::mouseDown(1));
    EXPECT_TRUE(plat::mouseDown(2));
    plat::flushMouse();
    EXPECT_FALSE(plat::mouseDown(1));
    EXPECT_EQ(plat::mouseHit(2), 0);
    EXPECT_EQ(plat::mouseZ(), 0);
    EXPECT_EQ(plat::mouseX(), 123); // the position stays
    EXPECT_EQ(plat::mouseHit(0), 0);
    EXPECT_EQ(plat::mouseHit(4), 0);
    plat::moveMouse(7, 8);
    EXPECT_EQ(plat::mouseX(), 7);
    EXPECT_EQ(plat::mouseY(), 8);
}

TEST_F(Input, CloseRequestIsRememberedUntilRead)
{
    EXPECT_FALSE(plat::appTerminate());
    plat::headless::requestClose();
    plat::pollSystem();
    plat::flushKeys();
    plat::flushMouse();
    EXPECT_TRUE(plat::appTerminate());
    EXPECT_FALSE(plat::appTerminate());
}

} // namespace
