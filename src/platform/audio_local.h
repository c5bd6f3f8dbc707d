// Sound decoding behind the audio interface: whole-file decoders for effects
// and WAV, and a streaming Ogg source for looping music. Samples are 16-bit,
// interleaved, mono or stereo, at the file's own rate; the mixer resamples.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat::detail {

struct PcmData {
    int rate = 0;
    int channels = 0; // 1 or 2
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// RIFF WAVE with PCM 8-bit (unsigned) or 16-bit samples, mono or stereo.
// A data chunk cut short keeps its whole frames. Nothing for anything else.
std::optional<PcmData> decodeWav(std::span<const uint8_t> bytes);

struct OggInfo {
    int rate = 0;
    int channels = 0;
    long long frames = 0; // 0 when the file does not say
};

// Reads only the headers of an Ogg Vorbis file (mono or stereo).
std::optional<OggInfo> probeOgg(const std::string& path);
// Decodes a whole Ogg Vorbis file (mono or stereo), from its path or its bytes.
std::optional<PcmData> decodeOgg(const std::string& path);
std::optional<PcmData> decodeOgg(std::span<const uint8_t> bytes);

// Frames in order at the source rate, for the mixer's resampler.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // False once the source has ended (never for a looping source that works).
    virtual bool nextFrame(float& left, float& right) = 0;
    // Makes at least `frames` frames ready so the next pulls need no decoding;
    // called by the mixer before each block.
    virtual void prepare(size_t frames) {}
};

// Frames of decoded samples held elsewhere (the sound keeps them alive).
std::unique_ptr<FrameSource> makePcmSource(const PcmData& pcm, bool loop);
// An Ogg Vorbis file decoded a little ahead into a ring; it starts filled, so
// opening it (on the main thread) does the first decoding. Null on failure.
std::unique_ptr<FrameSource> openOggStream(const std::string& path, bool loop);

// Holds the mixer to real time on a device that takes blocks as fast as they
// come (a null sink): such a device never waits between blocks, and the
// mixer would decode and mix as fast as the CPU allows. A device that waits
// keeps time itself and is never held back, so a clock that drifts from the
// system's cannot starve it. Times are seconds on any steady clock.
class MixPacer {
public:
    MixPacer(int rate, size_t blockFrames);
    // How long to wait before mixing a block that is asked for at `now`.
    double waitBefore(double now);
    // A block of `frames` was handed over at `now`.
    void mixed(size_t frames, double now);

    // A device that runs this far ahead of the clock without ever waiting is
    // held there: enough for any real device's buffer to fill at once.
    static constexpr double maxLead = 0.2;

private:
    double rate_;
    double blockSeconds_;
    bool started_ = false;
    double anchor_ = 0; // a time at which the device was known to be in step
    double mixedSinceAnchor_ = 0; // seconds of sound handed over since then
    double lastEnd_ = 0;
};

// Runs the mixer at `rate` with no device, for tests: channels then play on
// the mixer and mixOutput pulls interleaved stereo blocks by hand, exactly as
// the device callback would. audioShutdown ends it.
void openMixerWithoutDevice(int rate);
void mixOutput(int16_t* out, size_t frames);

} // namespace plat::detail
