// The board-replay tool's run, on a level and a move file from the fixtures,
// with the game's catalogues as the tool loads them.
#include "match3/board_test_support.h"

namespace boardtest {
namespace {

// Ends in a slash because the callers append the file name directly.
String levelsFolder()
{
    return fromUtf8(VELMORA_SOURCE_DIR "/tests/match3/levels/");
}

class BoardReplay : public BoardTest {
protected:
    // The catalogues are global and the suite loads the fixtures only once, so each test puts them
    // back after the tool has replaced them.
    void TearDown() override { loadCatalogues(fixtureFolder()); }

    // Hands back the tool's exit code and puts its console text in out, replacing what was there.
    // The capture ends before returning, so a failed check in the caller prints normally and the
    // next replay can start a capture of its own.
    int replay(const String& moves, std::string& out) const
    {
        ::testing::internal::CaptureStdout();
        const int code = replayBoard(levelsFolder() + u"replay_demo.lvl", 5, moves);
        out = ::testing::internal::GetCapturedStdout();
        return code;
    }
};

TEST_F(BoardReplay, PrintsTheLinesSoundsGridsAndCounters)
{
    bool ok = false;
    const String moves = plat::loadText(levelsFolder() + u"replay_demo.moves", &ok);
    ASSERT_TRUE(ok);
    std::string out;
    ASSERT_EQ(replay(moves, out), 0);

    const std::string soundsLine = "sounds : ";
    // The output is cut in three. The text before and after the sounds line is compared exactly,
    // but the sound ids carry varying digits and need patterns.
    const std::size_t from = out.find(soundsLine);
    ASSERT_NE(from, std::string::npos) << out;
    const std::size_t to = out.find('\n', from);
    EXPECT_EQ(out.substr(0, from), "BG.id = 1   id : 1\nSPASOWANYCH : 3\nSPASOWANYCH : 0\n");
    std::vector<String> sounds;
    String word;
    // The added space closes the last word. A doubled or trailing space in the tool's own line
    // would give an empty word and fail the count in expectSounds.
    for (const char ch : out.substr(from + soundsLine.size(), to - from - soundsLine.size()) + " ") {
        if (ch == ' ') {
            sounds.push_back(word);
            word.clear();
        } else {
            word += static_cast<char16_t>(ch);
        }
    }
    // The twelve "fly?" entries agree with "flights : 12" below, one per flight. Each "fly1"
    // closes a swap pair: the matching swap, the failed swap and its way back.
    expectSounds(sounds, {u"fly?", u"fly?", u"fly1", u"particle?", u"plates", u"lancuch?", u"fly?", u"fly?",
                          u"fly?", u"fly?", u"fly?", u"fly?", u"fly?", u"fly?", u"fly1", u"fly?", u"fly?",
                          u"fly1"});
    EXPECT_EQ(out.substr(to + 1), "tiles\n"
                                  "0 0 0 0 0 0 0\n0 0 0 0 5 4 0\n0 4 5 4 4 5 0\n0 5 4 5 2 3 0\n"
                                  "0 0 0 0 0 0 0\n0 6 1 1 2 1 0\n0 0 0 0 0 0 0\n"
                                  "backs\n"
                                  "0 0 0 0 0 0 0\n0 1 1 1 1 1 0\n0 1 1 1 1 1 0\n0 1 3 1 1 1 0\n"
                                  "0 0 0 0 0 0 0\n0 2 1 1 1 1 0\n0 0 0 0 0 0 0\n"
                                  "chains\n"
                                  "0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n0 0 0 0 0 0 0\n"
                                  "0 0 0 0 0 0 0\n0 1 0 0 0 0 0\n0 0 0 0 0 0 0\n"
                                  "punktyZebrane : 20\ngwiazdkiZebrane : 1\nflights : 12\n");
}

TEST_F(BoardReplay, RefusesBadMoveLines)
{
    std::string out;
    // In turn: an unknown verb, two cells that are not neighbours, a row off the board, a missing
    // frame count and a missing column. Each must give exit code 2.
    for (const String& moves : {String(u"jump 1 2\n"), String(u"swap 1 1 3 3\n"), String(u"click 40 1\n"),
                                String(u"wait\n"), String(u"swap 2 2 2\n")})
        EXPECT_EQ(replay(moves, out), 2) << toUtf8(moves);
    // Comments and blank lines are skipped; CR LF line ends read the same.
    EXPECT_EQ(replay(u"# nothing\r\n\r\n   \nwait 2 # two frames\r\n", out), 0);
}

} // namespace
} // namespace boardtest
