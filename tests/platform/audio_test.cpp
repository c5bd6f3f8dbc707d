/*
 * Checks sound from file bytes to mixed output. WAV images are built in memory, then decoded
 * directly or written to a temporary folder and loaded as whole or looped sounds. Playback is
 * tested in two modes: with no device open, channels end by the fake clock, while the Mixer
 * fixture opens a mixer without a device and pulls frames by hand. The open mixer is global state,
 * so the fixture shuts it down after each test. The last part runs MixPacer against a simulated
 * device clock, with no real time passing.
 */
#include "platform/audio_local.h"
#include "platform/platform_local.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as RIFF requires: 22050 is 0x5622 and is written as 0x22, 0x56.
void put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void put32(Bytes& b, unsigned v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// The size field holds the body's length without the pad byte. The three-byte LIST body is stored
// with size 3 but takes four bytes, so a reader must skip the extra one to find the next chunk. id
// must point to at least four characters.
void putChunk(Bytes& b, const char* id, const Bytes& body)
{
    b.insert(b.end(), id, id + 4);
    put32(b, static_cast<unsigned>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        b.push_back(0);
}

Bytes fmtChunk(unsigned format, unsigned channels, unsigned rate, unsigned bits)
{
    Bytes f;
    put16(f, format);
    put16(f, channels);
    put32(f, rate);
    // Bytes per second, then bytes per frame, follow from the other fields: 16-bit stereo at 22050
    // Hz gives 88200 and 4.
    put32(f, rate * channels * bits / 8);
    put16(f, channels * bits / 8);
    put16(f, bits);
    return f;
}

// A RIFF WAVE file: an odd-sized chunk first (padding), then fmt and data.
Bytes makeWav(unsigned channels, unsigned rate, unsigned bits, const Bytes& data, unsigned format = 1)
{
    Bytes body{'W', 'A', 'V', 'E'};
    putChunk(body, "LIST", {'a', 'b', 'c'});
    putChunk(body, "fmt ", fmtChunk(format, channels, rate, bits));
    putChunk(body, "data", data);
    Bytes file{'R', 'I', 'F', 'F'};
    // The RIFF size counts the WAVE tag and the chunks but not its own eight-byte header. With n
    // bytes of data, n even, it is 4 + 12 + 24 + 8 + n.
    put32(file, static_cast<unsigned>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Negative values wrap to their two's complement pattern, so -1 is stored as 0xFFFF.
Bytes samples16(std::initializer_list<int> values)
{
    Bytes d;
    for (const int v : values)
        put16(d, static_cast<unsigned>(v) & 0xFFFF);
    return d;
}

TEST(Wav, DecodesPcmSamples)
{
    const auto stereo = plat::detail::decodeWav(makeWav(2, 22050, 16, samples16({1, -1, 32767, -32768})));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->rate, 22050);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->samples, (std::vector<int16_t>{1, -1, 32767, -32768}));

    const auto mono8 = plat::detail::decodeWav(makeWav(1, 8000, 8, {0, 128, 255}));
    ASSERT_TRUE(mono8);
    // Eight-bit WAV samples are unsigned with silence at 128. Each becomes (v - 128) * 256, so 255
    // gives 127 * 256 = 32512. Three data bytes also bring a pad byte, which must not turn into a
    // fourth frame.
    EXPECT_EQ(mono8->samples, (std::vector<int16_t>{-32768, 0, 32512}));
    EXPECT_EQ(mono8->frames(), 3u);

    // A data chunk cut short keeps its whole frames.
    Bytes cut = makeWav(2, 8000, 16, samples16({5, 6, 7, 8}));
    // The data chunk comes last, so the cut leaves 5 of its 8 bytes while its header still claims
    // 8. A stereo frame takes 4 bytes, so one frame survives and the partial second one is
    // dropped.
    cut.resize(cut.size() - 3);
    const auto truncated = plat::detail::decodeWav(cut);
    ASSERT_TRUE(truncated);
    EXPECT_EQ(truncated->samples, (std::vector<int16_t>{5, 6}));
}

TEST(Wav, RejectsWhatItCannotPlay)
{
    Bytes noFmt{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    putChunk(noFmt, "data", {1, 2});
    // The makeWav rows each carry two whole frames of data, so a refusal comes from the format
    // fields and not from a lack of samples.
    const Bytes cases[] = {
        {},
        {'R', 'I', 'F', 'F'},
        noFmt,
        makeWav(2, 8000, 24, Bytes(12, 0)),    // 24-bit
        makeWav(3, 8000, 16, Bytes(12, 0)),    // three channels
        makeWav(1, 8000, 32, Bytes(8, 0), 3),  // float samples
        makeWav(1, 0, 16, Bytes(4, 0)),        // no rate
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_FALSE(plat::detail::decodeWav(cases[i])) << "case " << i;
}

TEST(Sounds, LoadingAndLength)
{
    TempFolder tmp;
    writeRawFile(tmp / "half.wav", makeWav(1, 8000, 16, Bytes(8000, 0))); // 4000 frames
    writeRawFile(tmp / "junk.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
    // This one starts with the real Ogg page signature and then breaks off, so looking at the
    // first four bytes is not enough to refuse it. It is loaded as streamed below, where the
    // failure must also show at load time.
    writeRawFile(tmp / "bad.ogg", {'O', 'g', 'g', 'S', 0, 0});

    const plat::Sound half = plat::loadSound(fromUtf8(tmp / "half.wav"));
    ASSERT_TRUE(half);
    // 8000 bytes are 4000 frames of 16-bit mono, which last 500 ms at 8000 Hz.
    EXPECT_EQ(plat::soundLength(half), 500);
    EXPECT_FALSE(plat::loadSound(fromUtf8(tmp / "missing.wav")));
    EXPECT_FALSE(plat::loadSound(fromUtf8(tmp / "junk.ogg")));
    EXPECT_FALSE(plat::loadSound(fromUtf8(tmp / "bad.ogg"), true));
    // A failed load yields a null sound, and these calls let callers pass it on unchecked: its
    // length is 0, playing it gives a null channel, and the channel functions accept that.
    EXPECT_EQ(plat::soundLength(nullptr), 0);
    EXPECT_FALSE(plat::playSound(nullptr));
    EXPECT_FALSE(plat::channelPlaying(nullptr));
    plat::setChannelVolume(nullptr, 1.f);
    plat::stopChannel(nullptr);
}

TEST(Sounds, OggDecodedWholeOrStreamed)
{
    const String path = fromUtf8(VELMORA_SOURCE_DIR "/tests/platform/data/tone.ogg"); // 0.25 s
    const plat::Sound effect = plat::loadSound(path);
    const plat::Sound music = plat::loadSound(path, true);
    ASSERT_TRUE(effect);
    ASSERT_TRUE(music);
    // 5512 / 22050 s is 249.98 ms, and the fraction is cut off, not rounded. Both ways of loading
    // must agree.
    EXPECT_EQ(plat::soundLength(effect), 249); // 5512 frames at 22050 Hz
    EXPECT_EQ(plat::soundLength(music), 249);
    const auto pcm = plat::detail::decodeOgg(toUtf8(path));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->frames(), 5512u);
}

// One of our sounds with its last page claiming 2^62 frames (granule position
// rewritten, page checksum fixed): it loads as what it really holds.
TEST(Sounds, AnOggClaimingAHugeLengthLoadsWhatItHolds)
{
    const std::string crafted = VELMORA_SOURCE_DIR "/tests/fuzz/seeds/ogg/huge_length.ogg";
    const std::string original = VELMORA_SOURCE_DIR "/game/sfx/cross-long2.ogg";
    const auto info = plat::detail::probeOgg(crafted);
    ASSERT_TRUE(info);
    // The probe passes the claimed length on as it stands, so decoding can't size its buffer from
    // this number.
    EXPECT_EQ(info->frames, 1LL << 62);
    const auto pcm = plat::detail::decodeOgg(crafted);
    const auto real = plat::detail::decodeOgg(original);
    ASSERT_TRUE(pcm && real);
    // The same samples; only the end is no longer trimmed to the claimed length.
    ASSERT_GE(pcm->samples.size(), real->samples.size());
    EXPECT_LT(pcm->frames(), real->frames() + 4096);
    // std::equal reads as many samples from pcm as real holds, so the size check above has to stop
    // the test first if pcm is shorter.
    EXPECT_TRUE(std::equal(real->samples.begin(), real->samples.end(), pcm->samples.begin()));
    const plat::Sound effect = plat::loadSound(fromUtf8(crafted));
    const plat::Sound music = plat::loadSound(fromUtf8(crafted), true);
    ASSERT_TRUE(effect && music);
    EXPECT_GE(plat::soundLength(effect), plat::soundLength(plat::loadSound(fromUtf8(original))));
    EXPECT_GT(plat::soundLength(music), 0);
}

// Without a device (the headless backend) channels keep time by the clock.
TEST(SilentChannels, PlayForTheSoundsLength)
{
    // With a device open, playback would follow the mixer and the clock steps below would prove
    // nothing.
    ASSERT_FALSE(plat::audioDeviceOpen());
    TempFolder tmp;
    writeRawFile(tmp / "half.wav", makeWav(1, 8000, 16, Bytes(8000, 0)));
    const plat::Sound effect = plat::loadSound(fromUtf8(tmp / "half.wav"));
    const plat::Sound looped = plat::loadSound(fromUtf8(tmp / "half.wav"), true);
    ASSERT_TRUE(effect && looped);

    plat::headless::setClock(20000);
    const plat::Channel a = plat::playSound(effect);
    const plat::Channel b = plat::playSound(effect);
    const plat::Channel music = plat::playSound(looped);
    EXPECT_TRUE(plat::channelPlaying(a));
    // At 499 ms the 500 ms sound still plays, and at exactly 500 it has ended. Channel b, from the
    // same sound, is stopped in between without touching a.
    plat::headless::advanceClock(499);
    EXPECT_TRUE(plat::channelPlaying(a));
    plat::stopChannel(b);
    EXPECT_FALSE(plat::channelPlaying(b));
    plat::headless::advanceClock(1);
    EXPECT_FALSE(plat::channelPlaying(a));
    plat::headless::advanceClock(60000);
    EXPECT_TRUE(plat::channelPlaying(music));
    plat::stopChannel(music);
    EXPECT_FALSE(plat::channelPlaying(music));
}

// The mixer run by hand at 8 kHz, as the device callback runs it.
class Mixer : public ::testing::Test {
protected:
    // The mixer runs at the rate of most test sounds, so their samples come out unchanged and can
    // be compared exactly.
    void SetUp() override { plat::detail::openMixerWithoutDevice(8000); }
    void TearDown() override { plat::detail::audioShutdown(); }

    plat::Sound wav(unsigned channels, unsigned rate, std::initializer_list<int> values, bool loop = false)
    {
        // The counter gives each sound its own file, so a later call never overwrites one that is
        // already loaded.
        const std::string path = tmp / ("s" + std::to_string(++count) + ".wav");
        writeRawFile(path, makeWav(channels, rate, 16, samples16(values)));
        return plat::loadSound(fromUtf8(path), loop);
    }

    // Left-channel samples of the next n frames.
    std::vector<int> mixLeft(size_t n)
    {
        // Output is interleaved stereo, two values a frame. Only mono sounds may be mixed through
        // this helper, since it expects both sides to be equal.
        std::vector<int16_t> out(2 * n);
        plat::detail::mixOutput(out.data(), n);
        std::vector<int> left;
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono is centred";
            left.push_back(out[2 * i]);
        }
        return left;
    }

    // Members are destroyed after TearDown, so the sound files outlast the mixer's shutdown.
    TempFolder tmp;
    int count = 0;
};

TEST_F(Mixer, PlaysToTheEndThenStops)
{
    ASSERT_TRUE(plat::audioDeviceOpen());
    // The sound handle is a temporary, gone after this statement, so the channel has to keep the
    // samples alive by itself.
    const plat::Channel ch = plat::playSound(wav(1, 8000, {1000, 2000, 3000, 4000}));
    EXPECT_EQ(mixLeft(3), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_TRUE(plat::channelPlaying(ch));
    EXPECT_EQ(mixLeft(4), (std::vector<int>{4000, 0, 0, 0}));
    EXPECT_FALSE(plat::channelPlaying(ch));
}

TEST_F(Mixer, LoopsWithoutAGapUntilStopped)
{
    const plat::Channel ch = plat::playSound(wav(1, 8000, {100, 200, 300}, true));
    // Seven frames from a three-frame sound wrap twice inside a single mix call.
    EXPECT_EQ(mixLeft(7), (std::vector<int>{100, 200, 300, 100, 200, 300, 100}));
    EXPECT_TRUE(plat::channelPlaying(ch));
    plat::stopChannel(ch);
    EXPECT_FALSE(plat::channelPlaying(ch));
    EXPECT_EQ(mixLeft(2), (std::vector<int>{0, 0}));
}

TEST_F(Mixer, ReleasingTheLastReferenceStops)
{
    // A channel plays only while some handle to it exists, so callers must hold on to the result
    // of playSound. The sound loops, so the silence at the end can come only from the release.
    plat::Channel ch = plat::playSound(wav(1, 8000, {500, 500, 500, 500}, true));
    plat::Channel copy = ch;
    ch.reset();
    EXPECT_EQ(mixLeft(1), (std::vector<int>{500}));
    copy.reset();
    EXPECT_EQ(mixLeft(2), (std::vector<int>{0, 0}));
}

TEST_F(Mixer, VolumeIsClampedAndChannelsAdd)
{
    // The samples are all equal, so the playing position does not affect the results below.
    const plat::Sound s = wav(1, 8000, {8000, 8000, 8000, 8000, 8000, 8000}, true);
    const plat::Channel a = plat::playSound(s);
    const plat::Channel b = plat::playSound(s);
    const struct {
        float va, vb;
        int expected;
    } cases[] = {{1.f, 0.f, 8000}, {0.5f, 0.25f, 6000}, {2.f, -1.f, 8000}, {NAN, 1.f, 8000}, {4.f, 4.f, 16000}};
    // Volumes are held to 0..1 for each channel before adding: 2 and -1 count as 1 and 0, giving
    // 8000, and 4 and 4 give 16000. NaN counts as 0, so only b is heard in that row.
    for (const auto& c : cases) {
        plat::setChannelVolume(a, c.va);
        plat::setChannelVolume(b, c.vb);
        EXPECT_EQ(mixLeft(1)[0], c.expected) << c.va << " " << c.vb;
    }
}

TEST_F(Mixer, ResamplesLinearlyAndClips)
{
    // A 4000 Hz source moves half a frame per output frame at 8 kHz, so positions 0, 0.5, 1 and
    // 1.5 give 0, 500, 1000 and 1500 on the left. The opposite signs show that the sides stay
    // apart, which is why mixLeft can't be used here.
    const plat::Channel slow = plat::playSound(wav(2, 4000, {0, 0, 1000, -1000, 2000, -2000}));
    std::vector<int16_t> out(8);
    plat::detail::mixOutput(out.data(), 4);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 500, -500, 1000, -1000, 1500, -1500}));
    // Its third frame has not been played yet and would be added to the sums below.
    plat::stopChannel(slow);

    const plat::Sound loud = wav(1, 8000, {30000, -30000}, true);
    const plat::Channel x = plat::playSound(loud);
    const plat::Channel y = plat::playSound(loud);
    // The sums are 60000 and -60000. They must stop at the 16-bit limits, as plain wrapping would
    // turn 60000 into -5536.
    EXPECT_EQ(mixLeft(2), (std::vector<int>{32767, -32768}));
}

TEST_F(Mixer, StreamedMusicLoops)
{
    // 0.25 s of tone at 22.05 kHz, streamed and looped: after two seconds of
    // output it still plays, and no stretch of it is silent.
    const plat::Sound music =
        plat::loadSound(fromUtf8(VELMORA_SOURCE_DIR "/tests/platform/data/tone.ogg"), true);
    ASSERT_TRUE(music);
    const plat::Channel ch = plat::playSound(music);
    std::vector<int16_t> out(2 * 16000);
    plat::detail::mixOutput(out.data(), 16000);
    EXPECT_TRUE(plat::channelPlaying(ch));
    // Each window of 80 frames is 10 ms. The peak of a window is tested because single samples of
    // a tone may lie near zero. The two seconds cross the loop seam several times, so a gap there
    // that fills a window fails.
    for (size_t start = 0; start + 80 <= 16000; start += 80) {
        int peak = 0;
        for (size_t i = start; i < start + 80; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(out[2 * i])));
        ASSERT_GT(peak, 1000) << "silent at frame " << start;
    }
}

// ---------------------------------------------------------------- pacing

// A device thread driven on a simulated clock: it asks for a block, waits as
// the pacer says, mixes (mixCost), hands the block over, then spends `gap(i)`
// before asking again (0 for a null sink, about a block for a real device).
struct DeviceRun {
    double waited = 0;       // all the pacer's waits
    // The very low start lets the first measured lead replace it, even a negative one.
    double worstLead = -1e9; // greatest lead of handed-over sound over the clock since `from`
};

// Gap is called with the block's index and returns seconds. Blocks handed over before from are
// left out of worstLead but still count in waited.
template <class Gap>
DeviceRun runDevice(int blocks, Gap gap, double from = 0)
{
    constexpr int rate = 44100;
    constexpr size_t block = 1024;
    constexpr double mixCost = 0.0002;
    plat::detail::MixPacer pacer(rate, block);
    DeviceRun run;
    double clock = 0, handed = 0;
    for (int i = 0; i < blocks; ++i) {
        // The pacer gets the time before the wait here and the time after mixing in mixed(). Both
        // must come from the same clock, in this order, for each block.
        const double wait = pacer.waitBefore(clock);
        EXPECT_GE(wait, 0);
        run.waited += wait;
        clock += wait + mixCost;
        pacer.mixed(block, clock);
        if (clock >= from) {
            handed += static_cast<double>(block) / rate;
            // Lead is the sound handed over since from minus the time passed since then. A run
            // that starts at 0 with no wait has a lead of 1024 / 44100 - 0.0002 s, about 23 ms,
            // after its first block.
            run.worstLead = std::max(run.worstLead, handed - (clock - from));
        }
        clock += gap(i);
    }
    return run;
}

constexpr double blockTime = 1024.0 / 44100;
// 600 s divided by about 23.2 ms gives 25839 whole blocks.
constexpr int tenMinutes = static_cast<int>(600 / blockTime);

TEST(MixPacer, NullSinkKeepsToTheClock)
{
    // Ten minutes of sound take ten minutes, less the lead it may run ahead.
    const DeviceRun run = runDevice(tenMinutes, [](int) { return 0.0; });
    // Mixing itself takes 25839 * 0.0002 s, about 5.2 s, and the permitted lead is saved too, so
    // the waits add up to a little under 600.
    EXPECT_GT(run.waited, 590);
    EXPECT_LE(run.worstLead, plat::detail::MixPacer::maxLead + blockTime);
}

TEST(MixPacer, HeldUpNullSinkDoesNotBurstToCatchUp)
{
    // One second lost after a minute: what follows still runs no further ahead.
    const int minute = static_cast<int>(60 / blockTime);
    // Counting starts at 61 s, about when the one-second stall ends. A pacer that made up the loss
    // would release some 43 blocks without waiting, and the lead would grow to nearly a second.
    const DeviceRun run = runDevice(2 * minute, [&](int i) { return i == minute ? 1.0 : 0.0; }, 61);
    EXPECT_LE(run.worstLead, plat::detail::MixPacer::maxLead + 2 * blockTime);
}

TEST(MixPacer, NeverHoldsBackADeviceThatWaits)
{
    // runDevice adds 0.0002 s of mixing per block, so each gap leaves that out to keep the
    // intended period, twice where two blocks share one wait. The 1% fast device gains about 6 s
    // on the clock in ten minutes, so a pacer that only compared totals since the start would
    // begin to hold it back. The lambdas capture nothing, as the function pointer requires.
    const struct {
        const char* what;
        double (*gap)(int);
    } devices[] = {
        {"one block per period", [](int) { return blockTime - 0.0002; }},
        {"a clock 1% fast", [](int) { return 0.99 * blockTime - 0.0002; }},
        {"two blocks at once, then a wait", [](int i) { return i % 2 ? 2 * blockTime - 0.0004 : 0.0; }},
        {"eight blocks to fill its buffer first", [](int i) { return i < 8 ? 0.0 : blockTime - 0.0002; }},
    };
    // The comparison with 0 is exact, so even one tiny wait in the whole run fails.
    for (const auto& d : devices)
        EXPECT_EQ(runDevice(tenMinutes, d.gap).waited, 0) << d.what;
}

} // namespace
