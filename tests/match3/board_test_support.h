// Shared by the board tests: the fixture catalogues and the board pictures
// with the resting strip every fixture ends with.
#pragma once

#include "match3/board_harness.h"

#include <gtest/gtest.h>

namespace boardtest {

inline String fixtureFolder()
{
    return fromUtf8(VELMORA_SOURCE_DIR "/tests/match3/fixtures");
}

// Loads the fixture catalogues once per suite; tests never touch game/data.
class BoardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadCatalogues(fixtureFolder()); }
};

// Every fixture board is 7 cells wide and ends with a strip below a row of
// holes: a chained tile on a plate (so the level is never won while it runs)
// beside four tiles that hold one possible move and never move themselves.
inline std::vector<String> withRestingStrip(std::vector<String> rows)
{
    rows.push_back(u"# # # # # # #");
    rows.push_back(u"# pc6 1 1 2 1 #");
    rows.push_back(u"# # # # # # #");
    return rows;
}

inline FixtureBoard board(std::vector<String> play, String tiles = u"1 2 3 4 5 6")
{
    FixtureBoard fixture;
    fixture.rows = withRestingStrip(std::move(play));
    fixture.tiles = std::move(tiles);
    return fixture;
}

// Compares the board with a picture in the fixture notation ("?" any tile,
// "*" any tile or none).
inline void expectBoard(const TLevel& level, const std::vector<String>& picture)
{
    const auto expected = parsePicture(withRestingStrip(picture));
    ASSERT_EQ(static_cast<int>(expected.size()), level.rows);
    for (int r = 0; r < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            const FixtureCell want = c < static_cast<int>(expected[r].size()) ? expected[r][c] : FixtureCell{};
            const TTile& cell = *level.at(r, c);
            const int tile = cell.td ? cell.td->id : 0;
            SCOPED_TRACE("cell (" + std::to_string(r) + ", " + std::to_string(c) + ")");
            if (want.tile == -1) {
                EXPECT_NE(tile, 0);
            } else if (want.tile != -2) { // -2: any tile or none
                EXPECT_EQ(tile, want.tile);
            }
            EXPECT_EQ(cell.backId(), want.back);
            EXPECT_EQ(cell._lancuch, want.chain);
        }
}

// Sound ids against patterns in which "?" stands for one digit and "|"
// separates alternatives.
inline bool soundMatches(const String& id, const String& pattern)
{
    const auto bar = pattern.find(u'|');
    if (bar != String::npos)
        return soundMatches(id, pattern.substr(0, bar)) || soundMatches(id, pattern.substr(bar + 1));
    if (id.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < id.size(); ++i)
        if (pattern[i] == u'?' ? !(id[i] >= u'0' && id[i] <= u'9') : id[i] != pattern[i])
            return false;
    return true;
}

// At rest no unchained tile could still fall or slide: an independent
// statement of the gravity rule, held against the engine's result.
inline void expectSettled(const TLevel& level)
{
    const auto open = [&](int r, int c) {
        const TTile* t = level.at(r, c);
        return t && t->available && !t->td;
    };
    // Nothing above (r, c) will fall into it: the walk up meets a blocker first.
    const auto sideOpen = [&](int r, int c) {
        for (int up = r - 1; up >= 0; --up) {
            const TTile* t = level.at(up, c);
            if (!t || !t->available || t->_lancuch != 0)
                return true;
            if (t->td)
                return false;
        }
        return true;
    };
    for (int r = 0; r + 1 < level.rows; ++r)
        for (int c = 0; c < level.cols; ++c) {
            const TTile* t = level.at(r, c);
            if (!t || !t->td || t->_lancuch != 0)
                continue;
            SCOPED_TRACE("tile at (" + std::to_string(r) + ", " + std::to_string(c) + ")");
            EXPECT_FALSE(open(r + 1, c)) << "could still fall";
            for (const int dc : {-1, 1})
                EXPECT_FALSE(open(r + 1, c + dc) && sideOpen(r + 1, c + dc)) << "could still slide";
        }
}

inline void expectSounds(const std::vector<String>& sounds, const std::vector<String>& patterns)
{
    std::string got;
    for (const String& id : sounds)
        got += toUtf8(id) + " ";
    ASSERT_EQ(sounds.size(), patterns.size()) << got;
    for (std::size_t i = 0; i < sounds.size(); ++i)
        EXPECT_TRUE(soundMatches(sounds[i], patterns[i])) << "sound " << i << ": " << got;
}

} // namespace boardtest
