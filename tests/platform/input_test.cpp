// Polled input: hits consumed by the query that reads them, keys latched for
// the frame they were pressed in, hits made with a modifier held, flushing and
// the window-close request.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
    plat::flip();
    EXPECT_FALSE(plat::keyDown(plat::key::Escape));
    EXPECT_EQ(plat::keyHit(plat::key::F4), 1);
    for (int vk : {-1, 0, plat::key::Count, 1000}) {
        plat::headless::pressKey(vk);
        EXPECT_EQ(plat::keyHit(vk), 0);
        EXPECT_FALSE(plat::keyDown(vk));
    }
}

// A tap over before the frame asks still reads as down in that frame, and
// only in that one; a held key stays down across frames.
TEST_F(Input, KeyPressedAndReleasedBetweenTwoPollsIsDownUntilTheFrameEnds)
{
    plat::headless::pressKey(plat::key::LAlt);
    plat::headless::releaseKey(plat::key::LAlt);
    plat::pollSystem();
    EXPECT_TRUE(plat::keyDown(plat::key::LAlt));
    EXPECT_TRUE(plat::keyDown(plat::key::LAlt)); // asking does not use it up
    plat::flip();
    EXPECT_FALSE(plat::keyDown(plat::key::LAlt));

    plat::headless::pressKey(plat::key::LControl);
    plat::flip();
    plat::flip();
    EXPECT_TRUE(plat::keyDown(plat::key::LControl));
    plat::headless::releaseKey(plat::key::LControl);
    plat::flip();
    EXPECT_FALSE(plat::keyDown(plat::key::LControl));

    plat::headless::pressKey(plat::key::A);
    plat::headless::releaseKey(plat::key::A);
    plat::flushKeys();
    EXPECT_FALSE(plat::keyDown(plat::key::A));
}

// Only hits made while the modifier was down count, whether or not it is
// still down when asked; an earlier hit alone is dropped by the query.
TEST_F(Input, KeyHitWhileAModifierIsDown)
{
    using Step = std::pair<bool, int>; // press (true) or release, key
    constexpr int alt = plat::key::LAlt, f4 = plat::key::F4;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int held;
        int hits;
    };
    const std::vector<Case> cases = {
        {"F4 while Alt is held", {{true, alt}, {true, f4}}, alt, 1},
        {"both tapped within one frame", {{true, alt}, {true, f4}, {false, f4}, {false, alt}}, alt, 1},
        {"twice with Alt held", {{true, alt}, {true, f4}, {false, f4}, {true, f4}}, alt, 2},
        {"F4 alone, then Alt", {{true, f4}, {false, f4}, {true, alt}}, alt, 0},
        {"Alt tapped, then F4", {{true, alt}, {false, alt}, {true, f4}}, alt, 0},
        {"the right Alt is another key", {{true, plat::key::RAlt}, {true, f4}}, alt, 0},
        {"a held key that is no modifier", {{true, plat::key::A}, {true, f4}}, plat::key::A, 0},
    };
    for (const auto& c : cases) {
        plat::flushKeys();
        for (const auto& [press, vk] : c.steps) {
            if (press)
                plat::headless::pressKey(vk);
            else
                plat::headless::releaseKey(vk);
        }
        EXPECT_EQ(plat::keyHitWhile(f4, c.held), c.hits) << c.what;
        EXPECT_EQ(plat::keyHit(f4), 0) << c.what; // every hit of F4 was used up
        for (int vk : {alt, plat::key::RAlt, plat::key::A})
            plat::headless::releaseKey(vk);
    }

    // keyHit uses up the hits keyHitWhile would count.
    plat::headless::pressKey(alt);
    plat::headless::pressKey(f4);
    EXPECT_EQ(plat::keyHit(f4), 1);
    EXPECT_EQ(plat::keyHitWhile(f4, alt), 0);
    plat::headless::releaseKey(alt);
    EXPECT_EQ(plat::keyHitWhile(-1, alt), 0);
    EXPECT_EQ(plat::keyHitWhile(plat::key::Count, alt), 0);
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

    // flushChars drops only the typed characters.
    plat::headless::typeChar('x');
    plat::headless::pressKey(plat::key::A);
    plat::flushChars();
    EXPECT_EQ(plat::getChar(), 0);
    EXPECT_TRUE(plat::keyDown(plat::key::A));
    EXPECT_EQ(plat::keyHit(plat::key::A), 1);
    plat::headless::releaseKey(plat::key::A);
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
