/*
 * Runs the global sound manager on a small data folder written anew for each test, and checks
 * which channels play, how tracks cross-fade and what is printed. The fixture writes the files,
 * enters the folder, then loads the list and two tracks. Tests request sounds and then drive two
 * separate things: update() moves the fades and frees finished slots, while the headless clock
 * decides when a sound has ended.
 */
#include "core/global_snd.h"
#include "../game/spine_support.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace spine_test;

// Two entries are there for edge cases: sound2 names a file that is never written, giving a
// declared effect without a sound, and "Level-Summary" has capitals to show that lookups ignore
// case.
const char* const soundList = "globalSnd {\n"
                              "\tsounds = 2\n"
                              "\tmusics = 2\n"
                              "\tsound1 {\n\t\tid = \"beep\"\n\t\turl = \"sfx/beep.wav\"\n\t}\n\n"
                              "\tsound2 {\n\t\tid = \"click\"\n\t\turl = \"sfx/no-such-file.wav\"\n\t}\n\n"
                              "\tmusic1 {\n\t\tid = \"main menu\"\n\t\turl = \"sfx/a.wav\"\n\t}\n\n"
                              "\tmusic2 {\n\t\tid = \"Level-Summary\"\n\t\turl = \"sfx/b.wav\"\n\t}\n\n"
                              "}\n\n";

// A data folder with the sound list, a 1 s effect and two 5 s tracks, as the
// working folder; the sound manager set up from it.
class GlobalSndTest : public ::testing::Test {
protected:
    GlobalSndTest()
    {
        writeFile(dir.path() / "data" / "globalSnd.dat", soundList);
        writeWav(dir.path() / "sfx" / "beep.wav", 1000);
        writeWav(dir.path() / "sfx" / "a.wav", 5000);
        writeWav(dir.path() / "sfx" / "b.wav", 5000);
        // The list uses relative paths, so the folder has to be current before setup() runs, and
        // the files have to exist by then. The lines printed while loading are captured to keep
        // them out of the test output.
        work.emplace(dir.path());
        capturedLines([] {
            globalSnd->setup();
            globalSnd->loadMusicPart(1);
            globalSnd->loadMusicPart(2);
        });
        // With this step a fade takes 20 updates, 0.05 each, which the frame counts in the tests
        // rely on.
        frameDelta = 1.f;
    }

    // Leaves the clock alone, so tracks don't run out while a fade is stepped through.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            globalSnd->update();
    }

    TempDir dir;
    SpineGlobals globals;
    // Optional because the folder can be entered only after the constructor body has written the
    // files. Declared after dir, it is destroyed before it.
    std::optional<ScopedWorkDir> work;
};

TEST_F(GlobalSndTest, SixSlotsSoundAtOnceAndTheSeventhIsDropped)
{
    const SoundData beep = globalSnd->getSoundData(u"BEEP");
    ASSERT_TRUE(beep);
    for (int i = 0; i < 6; ++i)
        globalSnd->playMySound(u"beep");
    // A copy of the slots, to compare with after the seventh request.
    const auto six = beep->chn;
    for (const auto& c : six)
        EXPECT_TRUE(plat::channelPlaying(c));
    globalSnd->playMySound(u"beep");
    EXPECT_EQ(beep->chn, six); // nothing replaced

    // The effect lasts 1000 ms, so all six have ended by now; the update is what empties their
    // slots.
    plat::headless::advanceClock(1500);
    globalSnd->update();
    for (const auto& c : beep->chn)
        EXPECT_FALSE(c); // finished slots are freed
    globalSnd->playMySound(beep);
    EXPECT_TRUE(plat::channelPlaying(beep->chn[0]));
}

TEST_F(GlobalSndTest, PlaysNothingWhenSilentUnknownEmptyOrUnloaded)
{
    const SoundData beep = globalSnd->getSoundData(u"beep");
    const SoundData click = globalSnd->getSoundData(u"click");
    ASSERT_TRUE(beep && click);
    EXPECT_FALSE(click->snd);

    // Silence is tried through both overloads, by id and by data, before the volume is raised for
    // the other cases.
    options->soundVol = 0;
    globalSnd->playMySound(u"beep");
    globalSnd->playMySound(beep);
    options->soundVol = 5;
    globalSnd->playMySound(u"no such id");
    globalSnd->playMySound(u"");
    globalSnd->playMySound(SoundData{});
    globalSnd->playMySound(u"click");
    for (const auto& sound : {beep, click})
        for (const auto& c : sound->chn)
            EXPECT_FALSE(plat::channelPlaying(c));
}

TEST_F(GlobalSndTest, ClickPrintsItsLineEveryTime)
{
    // The fixture's click entry has no sound loaded, and the line is still printed.
    const auto lines = capturedLines([] {
        globalSnd->click();
        globalSnd->click();
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"MY SOUND", "MY SOUND"}));
}

TEST_F(GlobalSndTest, FirstTrackStartsSilentAndFadesIn)
{
    const auto lines = capturedLines([] { globalSnd->playMyMusic(u"MAIN MENU"); });
    EXPECT_EQ(lines, std::vector<std::string>{"NEW MUSIC CHN = NULL"});
    EXPECT_EQ(globalSnd->newMusicData, globalSnd->getMusicData(u"main menu"));
    EXPECT_TRUE(plat::channelPlaying(globalSnd->newMusicCHN));
    EXPECT_EQ(globalSnd->newPer, 0.f);
    frames(10);
    EXPECT_FLOAT_EQ(globalSnd->newPer, 0.5f);
    // Forty updates in all would make 2.0; the level stops at 1.
    frames(30);
    EXPECT_EQ(globalSnd->newPer, 1.f);
}

TEST_F(GlobalSndTest, ASecondChangeWithinTheFadeStopsTheFirstFadingTrack)
{
    capturedLines([] { globalSnd->playMyMusic(u"main menu"); });
    // More than the 20 updates a fade needs, so the first track is at full level when it becomes
    // the old one.
    frames(25);
    const plat::Channel first = globalSnd->newMusicCHN;
    const auto lines = capturedLines([] { globalSnd->playMyMusic(u"level-summary"); });
    EXPECT_EQ(lines, std::vector<std::string>{"NOT MUST PLAY NEW MUSIC"});
    EXPECT_EQ(globalSnd->oldMusicCHN, first);
    EXPECT_EQ(globalSnd->oldMusicData, globalSnd->getMusicData(u"main menu"));
    EXPECT_EQ(globalSnd->oldPer, 1.f);
    EXPECT_EQ(globalSnd->newPer, 0.f);

    frames(10);
    const plat::Channel second = globalSnd->newMusicCHN;
    // There is room for one old and one new track. The half-faded second track moves to the old
    // place, so the first, still fading there, has to stop at once.
    capturedLines([] { globalSnd->playMyMusic(u"main menu"); });
    EXPECT_FALSE(plat::channelPlaying(first));
    EXPECT_EQ(globalSnd->oldMusicCHN, second);
    EXPECT_TRUE(plat::channelPlaying(second));
    EXPECT_TRUE(plat::channelPlaying(globalSnd->newMusicCHN));
    EXPECT_NE(globalSnd->newMusicCHN, first);

    frames(20); // the fade is over: the old track stops and its channel goes
    EXPECT_FALSE(globalSnd->oldMusicCHN);
    EXPECT_FALSE(plat::channelPlaying(second));
    EXPECT_EQ(globalSnd->newPer, 1.f);
}

TEST_F(GlobalSndTest, RequestingThePlayingTrackRestartsItWithACrossFade)
{
    capturedLines([] { globalSnd->playMyMusic(u"main menu"); });
    frames(30);
    const plat::Channel before = globalSnd->newMusicCHN;
    // The same track then holds both places, on two different channels.
    capturedLines([] { globalSnd->playMyMusic(u"main menu"); });
    EXPECT_EQ(globalSnd->oldMusicCHN, before);
    EXPECT_NE(globalSnd->newMusicCHN, before);
    EXPECT_EQ(globalSnd->oldMusicData, globalSnd->newMusicData);
}

TEST_F(GlobalSndTest, MusicVolumeZeroStopsAndRaisingItRestartsTheTrack)
{
    // The first volume from the settings finds no track and plays nothing.
    globalSnd->musicVol = 0.f;
    globalSnd->setMusicVol(0.5f);
    EXPECT_FALSE(globalSnd->newMusicCHN);
    EXPECT_FLOAT_EQ(globalSnd->musicVol, 0.5f);

    capturedLines([] { globalSnd->playMyMusic(u"main menu"); });
    frames(25);
    capturedLines([] { globalSnd->playMyMusic(u"level-summary"); });
    const plat::Channel fading = globalSnd->oldMusicCHN;
    const plat::Channel current = globalSnd->newMusicCHN;
    // Both the fading and the current channel stop, but the current track is remembered, so
    // raising the volume below starts it again from level 0.
    globalSnd->setMusicVol(0.f);
    EXPECT_FALSE(plat::channelPlaying(fading));
    EXPECT_FALSE(plat::channelPlaying(current));
    EXPECT_FALSE(globalSnd->newMusicCHN);

    const auto lines = capturedLines([] { globalSnd->setMusicVol(0.3f); });
    EXPECT_EQ(lines, std::vector<std::string>{"NEW MUSIC CHN = NULL"});
    EXPECT_TRUE(plat::channelPlaying(globalSnd->newMusicCHN));
    EXPECT_EQ(globalSnd->newMusicData, globalSnd->getMusicData(u"level-summary"));
    EXPECT_EQ(globalSnd->newPer, 0.f);
    EXPECT_FLOAT_EQ(globalSnd->musicVol, 0.3f);
}

TEST_F(GlobalSndTest, MustPlayNewMusicSaysWhy)
{
    // Three states, each with its own line: no channel gives 1, a playing channel gives 0, and a
    // channel that has stopped gives 1 again.
    EXPECT_EQ(capturedLines([] { EXPECT_EQ(globalSnd->mustPlayNewMusic(), 1); }),
              std::vector<std::string>{"NEW MUSIC CHN = NULL"});
    capturedLines([] { globalSnd->playMyMusic(u"main menu"); });
    EXPECT_EQ(capturedLines([] { EXPECT_EQ(globalSnd->mustPlayNewMusic(), 0); }),
              std::vector<std::string>{"NOT MUST PLAY NEW MUSIC"});
    plat::stopChannel(globalSnd->newMusicCHN);
    EXPECT_EQ(capturedLines([] { EXPECT_EQ(globalSnd->mustPlayNewMusic(), 1); }),
              std::vector<std::string>{"NOT PLAYING NEW MUSIC CHN"});
}

TEST_F(GlobalSndTest, UndeclaredTracksStillTakeTheirPlaceAndUnknownIdsPlayNothing)
{
    capturedLines([] {
        // Tracks 3 to 7 aren't in the list, yet each adds a record with an empty id and no sound.
        // Track n therefore stays at index n - 1.
        for (int n = 3; n <= 7; ++n)
            globalSnd->loadMusicPart(n);
    });
    ASSERT_EQ(globalSnd->musics.size(), 7u);
    EXPECT_EQ(globalSnd->musics[0]->id, u"main menu");
    EXPECT_EQ(globalSnd->musics[1]->id, u"Level-Summary");
    EXPECT_EQ(globalSnd->musics[6]->id, u"");
    EXPECT_FALSE(globalSnd->musics[6]->snd);
    globalSnd->playMyMusic(u"no such track");
    EXPECT_FALSE(globalSnd->newMusicCHN);
}

TEST_F(GlobalSndTest, NoMusicTurnsEveryMusicOperationOff)
{
    globalSnd->noMusic = 1;
    globalSnd->loadMusicPart(3);
    globalSnd->playMyMusic(u"main menu");
    // Set directly, so that the 0.7 requested next would show if it were stored.
    globalSnd->musicVol = 0.f;
    globalSnd->setMusicVol(0.7f);
    EXPECT_EQ(globalSnd->musics.size(), 2u);
    EXPECT_FALSE(globalSnd->newMusicCHN);
    EXPECT_EQ(globalSnd->musicVol, 0.f);
}

} // namespace
