// Which draws of a frame count as changed against the frame before.
#include "platform/redraw_changes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Draw {
    uint64_t hash = 0;
    bool changed = false;
    bool stale = false;
};

// Each letter becomes one draw, in order, with its character code as the hash. A letter in stale
// flags every draw with that letter.
std::vector<Draw> frame(const std::string& hashes, const std::string& stale = "")
{
    std::vector<Draw> v;
    for (char c : hashes)
        v.push_back({static_cast<uint64_t>(c), false, stale.find(c) != std::string::npos});
    return v;
}

// The draws marked changed, as a string of their hashes in order.
std::string marked(const std::vector<Draw>& v)
{
    std::string s;
    for (const Draw& d : v)
        if (d.changed)
            s += static_cast<char>(d.hash);
    return s;
}

TEST(RedrawChanges, MarksWhatCameWentOrLeftTheOrder)
{
    // A vanished draw is expected only in lastMarked and a new one only in nowMarked, while a
    // moved one is in both. For "abcdeXY" -> "XYabcde", keeping abcde leaves two marks per frame,
    // where keeping XY would leave five.
    struct Case {
        const char* name;
        const char* last;
        const char* now;
        const char* stale;
        const char* lastMarked;
        const char* nowMarked;
    } cases[] = {
        {"the same frame", "abcd", "abcd", "", "", ""},
        {"one gone, one new", "abcd", "abxd", "", "c", "x"},
        {"a draw drawn again with a new texture", "abcd", "abcd", "b", "b", "b"},
        {"two swapped: one of them", "abcd", "acbd", "", "c", "c"},
        {"one moved to the end", "abcde", "bcdea", "", "a", "a"},
        {"two blocks swapped: the smaller", "abcdeXY", "XYabcde", "", "XY", "XY"},
        {"a repeated draw matches its own count", "aab", "baa", "", "b", "b"},
        {"one more of a repeated draw", "ab", "aab", "", "", "a"},
        {"empty frames", "", "", "", "", ""},
        {"all new", "ab", "cd", "", "ab", "cd"},
    };
    // Shared by all cases, so state left over from a longer frame would show up as wrong marks in
    // a later one.
    plat::detail::ChangeScratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Draw> last = frame(c.last, c.stale), now = frame(c.now, c.stale);
        plat::detail::markChanges(now, last, [](const Draw& d) { return d.stale; }, scratch);
        EXPECT_EQ(marked(last), c.lastMarked);
        EXPECT_EQ(marked(now), c.nowMarked);
    }
}

// What is left unmarked must come in one order in both frames: else a place
// they both cover would keep the old stacking.
TEST(RedrawChanges, UnmarkedDrawsKeepOneOrder)
{
    uint32_t seed = 7;
    // The comma steps the seed first, wrapping modulo 2^32, then takes 0 to 5 from its upper bits:
    // seed 7 becomes 3429651764, giving 52332 % 6 = 0, the letter 'a'.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 6; };
    plat::detail::ChangeScratch scratch;
    for (int round = 0; round < 200; ++round) {
        std::string a, b;
        // Twelve draws from six letters guarantee repeats in both frames.
        for (int i = 0; i < 12; ++i) {
            a += static_cast<char>('a' + next());
            b += static_cast<char>('a' + next());
        }
        std::vector<Draw> last = frame(a), now = frame(b);
        plat::detail::markChanges(now, last, [](const Draw&) { return false; }, scratch);
        std::string keptLast, keptNow;
        for (const Draw& d : last)
            if (!d.changed)
                keptLast += static_cast<char>(d.hash);
        for (const Draw& d : now)
            if (!d.changed)
                keptNow += static_cast<char>(d.hash);
        // Equal strings also mean equally many draws kept on both sides. The fixed seed makes a
        // failing round repeatable.
        ASSERT_EQ(keptLast, keptNow) << a << " -> " << b;
    }
}

} // namespace
