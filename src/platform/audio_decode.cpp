// WAV and Ogg Vorbis decoding, and the frame sources the mixer pulls from.
#include "platform/audio_local.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace plat::detail {

namespace {

// Turns WAV and Ogg Vorbis data into 16-bit interleaved samples and hands them out one stereo
// float frame at a time. WAV bytes are parsed by hand; Ogg goes through OggFile, which wraps
// vorbisfile for the header probe, the whole-file decoder and the stream alike. Whole sounds end
// up in a PcmData that PcmSource only refers to, while OggStream owns its file and a ring of
// frames that prepare tops up and nextFrame drains. Input that cannot be opened or recognised
// comes back as an empty optional or a null pointer.
constexpr float sampleScale = 1.0f / 32768.0f;
// Passed to ov_read so that samples arrive in the host's byte order and can be used as int16_t
// directly.
constexpr int hostBigEndian = std::endian::native == std::endian::big ? 1 : 0;
// Bounds for the room made ahead of decoding; a longer sound simply grows.
constexpr unsigned long long maxSamplesPerByte = 64;
// 2^24 samples of two bytes each are 32 MiB, the most that is set aside before anything is
// decoded.
constexpr unsigned long long maxReserveSamples = 1ull << 24;

// Assembled byte by byte, so neither alignment nor host byte order matters; the caller must know
// that four bytes are there.
uint32_t readLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t readLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// ---------------------------------------------------------------- Ogg files

// Bytes in memory read as a file by vorbisfile.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t pos = 0;

    static size_t read(void* out, size_t size, size_t count, void* self)
    {
        auto& f = *static_cast<MemoryFile*>(self);
        // Hands out whole items only, as fread does: with 10 bytes left, size 4 and count 5, n is
        // min(5, 2) = 2 and pos moves by 8. A size of 0 must not reach the division.
        const size_t n = size == 0 ? 0 : std::min(count, (f.bytes.size() - f.pos) / size);
        std::memcpy(out, f.bytes.data() + f.pos, n * size);
        f.pos += n * size;
        return n;
    }

    static int seek(void* self, ogg_int64_t offset, int whence)
    {
        auto& f = *static_cast<MemoryFile*>(self);
        const auto base = static_cast<ogg_int64_t>(whence == SEEK_CUR ? f.pos : whence == SEEK_END ? f.bytes.size() : 0);
        const ogg_int64_t to = base + offset;
        // Landing exactly on the end is allowed. Refusing anything beyond keeps pos within the
        // span, or the unsigned subtraction in read would wrap.
        if (to < 0 || to > static_cast<ogg_int64_t>(f.bytes.size()))
            return -1;
        f.pos = static_cast<size_t>(to);
        return 0;
    }

    static long tell(void* self) { return static_cast<long>(static_cast<MemoryFile*>(self)->pos); }
};

struct OggFile {
    OggVorbis_File vf{};
    bool open = false;
    MemoryFile memory;

    explicit OggFile(const std::string& path) { open = ov_fopen(path.c_str(), &vf) == 0; }
    explicit OggFile(std::span<const uint8_t> bytes) : memory{bytes}
    {
        // There is no close callback because the bytes belong to the caller, who must keep them
        // alive as long as this object.
        const ov_callbacks calls{MemoryFile::read, MemoryFile::seek, nullptr, MemoryFile::tell};
        open = ov_open_callbacks(&memory, &vf, nullptr, 0, calls) == 0;
    }
    ~OggFile()
    {
        if (open)
            ov_clear(&vf);
    }
    // Vorbisfile holds the address of `memory`, so the object has to stay where it was built;
    // deleting the copies rules out moves as well.
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;

    std::optional<OggInfo> info()
    {
        if (!open)
            return std::nullopt;
        const vorbis_info* vi = ov_info(&vf, -1);
        if (vi == nullptr || vi->rate <= 0 || (vi->channels != 1 && vi->channels != 2))
            return std::nullopt;
        // Link -1 means the whole file. A negative answer, as for a stream that cannot seek,
        // becomes 0, the mark for an unknown length.
        const ogg_int64_t total = ov_pcm_total(&vf, -1);
        return OggInfo{static_cast<int>(vi->rate), vi->channels, total > 0 ? static_cast<long long>(total) : 0};
    }

    // Decoded 16-bit samples into out (room for maxSamples); 0 at the end,
    // negative on a broken stream. Gaps in the stream are skipped.
    long read(int16_t* out, size_t maxSamples)
    {
        for (;;) {
            int section = 0;
            // The length is in bytes, two per sample. A call may return far less than was asked
            // for, so callers keep reading until they get 0 or a negative number.
            const long bytes = ov_read(&vf, reinterpret_cast<char*>(out), static_cast<int>(maxSamples * 2),
                                       hostBigEndian, 2, 1, &section);
            if (bytes == OV_HOLE)
                continue;
            // Counts samples over all channels, not frames: 1024 bytes of stereo are 512 samples,
            // or 256 frames.
            return bytes < 0 ? -1 : bytes / 2;
        }
    }
};

// ---------------------------------------------------------------- sources

class PcmSource final : public FrameSource {
public:
    PcmSource(const PcmData& pcm, bool loop) : pcm_(pcm), loop_(loop) {}

    bool nextFrame(float& left, float& right) override
    {
        const size_t frames = pcm_.frames();
        // The wrap happens on the pull after the last frame. The test for no frames keeps a
        // looping empty sound from reading a sample that is not there.
        if (pos_ >= frames) {
            if (!loop_ || frames == 0)
                return false;
            pos_ = 0;
        }
        const int16_t* s = pcm_.samples.data() + pos_ * static_cast<size_t>(pcm_.channels);
        left = s[0] * sampleScale;
        right = (pcm_.channels == 2 ? s[1] : s[0]) * sampleScale;
        ++pos_;
        return true;
    }

private:
    const PcmData& pcm_;
    bool loop_;
    size_t pos_ = 0;
};

// The ring holds count_ frames starting at head_, the oldest; indices count frames and are
// multiplied by channels_ to reach samples. channels_ stays 0 when the file could not be used.
class OggStream final : public FrameSource {
public:
    OggStream(const std::string& path, bool loop) : file_(path), loop_(loop)
    {
        if (const auto info = file_.info()) {
            channels_ = info->channels;
            ring_.resize(ringFrames * static_cast<size_t>(channels_));
            fill(ringFrames);
        }
    }

    // A file can have good headers and still decode to nothing, so the constructor's first fill
    // has to have produced frames too.
    bool valid() const { return channels_ > 0 && count_ > 0; }

    bool nextFrame(float& left, float& right) override
    {
        // Reached when more frames are pulled than prepare made ready; decoding then happens
        // inside the pull.
        if (count_ == 0) {
            fill(chunkFrames);
            if (count_ == 0)
                return false;
        }
        const int16_t* s = ring_.data() + head_ * static_cast<size_t>(channels_);
        left = s[0] * sampleScale;
        right = (channels_ == 2 ? s[1] : s[0]) * sampleScale;
        head_ = (head_ + 1) % ringFrames;
        --count_;
        return true;
    }

    // With 10000 frames held and a block of 512, the target is 10000 + 1024 + 1024 = 12048.
    // Nothing is decoded while fewer than 1024 places are free.
    void prepare(size_t frames) override
    {
        // Decode a little more than each block takes, so the ring stays near
        // full without one block doing a large burst of decoding.
        if (count_ + chunkFrames <= ringFrames)
            fill(count_ + 2 * frames + chunkFrames);
    }

private:
    static constexpr size_t ringFrames = 16384;
    static constexpr size_t chunkFrames = 1024;

    // Decodes until the ring holds `target` frames or the stream ends.
    void fill(size_t target)
    {
        target = std::min(target, ringFrames);
        while (!ended_ && count_ < target) {
            const size_t tail = (head_ + count_) % ringFrames;
            // One read must fit the free space and may not run past the end of the array. With
            // head_ 16000 and count_ 200, tail is 16200 and room is 184; the next pass carries on
            // at index 0.
            const size_t room = std::min({ringFrames - count_, ringFrames - tail, chunkFrames});
            const long got = file_.read(ring_.data() + tail * static_cast<size_t>(channels_),
                                        room * static_cast<size_t>(channels_));
            if (got > 0) {
                count_ += static_cast<size_t>(got) / static_cast<size_t>(channels_);
                decodedSinceStart_ = true;
                continue;
            }
            // End of the file: a looping stream starts over without a gap. A file
            // that gives nothing from its start would loop forever, so it ends.
            if (got == 0 && loop_ && decodedSinceStart_ && ov_pcm_seek(&file_.vf, 0) == 0) {
                decodedSinceStart_ = false;
                continue;
            }
            // Also reached on a broken stream or a failed seek. Frames already in the ring still
            // play out before nextFrame returns false.
            ended_ = true;
        }
    }

    OggFile file_;
    bool loop_;
    int channels_ = 0;
    std::vector<int16_t> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
    bool ended_ = false;
    bool decodedSinceStart_ = false;
};

} // namespace

// ---------------------------------------------------------------- WAV

std::optional<PcmData> decodeWav(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t declared = readLe32(chunk + 4);
        const size_t avail = bytes.size() - pos - 8;
        // A chunk that claims more than is left is cut to what is there.
        const size_t size = std::min(declared, avail);
        // The chunk body starts at chunk + 8, so the bit depth at body offset 14 is read from
        // chunk + 22.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = readLe16(chunk + 8);
            channels = readLe16(chunk + 10);
            rate = readLe32(chunk + 12);
            bits = readLe16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE names its real format in the sub-format GUID.
            if (format == 0xFFFE && size >= 26)
                format = readLe16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && data == nullptr) {
            // Only noted here and converted after the loop, so the format chunk may come before or
            // after it. The first data chunk wins.
            data = chunk + 8;
            dataSize = size;
        }
        if (declared > avail)
            break;
        pos += 8 + declared + (declared & 1); // chunks are padded to even sizes
    }
    if (!haveFormat || data == nullptr || format != 1 || (channels != 1 && channels != 2) ||
        (bits != 8 && bits != 16) || rate == 0 || rate > 384000)
        return std::nullopt;

    PcmData pcm;
    pcm.rate = static_cast<int>(rate);
    pcm.channels = channels;
    const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    // Dividing first drops a partial frame: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, so 4
    // samples.
    const size_t samples = dataSize / frameBytes * static_cast<size_t>(channels);
    pcm.samples.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        pcm.samples[i] = bits == 8 ? static_cast<int16_t>((data[i] - 128) * 256)
                                   : static_cast<int16_t>(readLe16(data + 2 * i));
    }
    return pcm;
}

// ---------------------------------------------------------------- Ogg Vorbis

std::optional<OggInfo> probeOgg(const std::string& path)
{
    OggFile file(path);
    return file.info();
}

namespace {

std::optional<PcmData> decodeWhole(OggFile& file)
{
    const auto info = file.info();
    if (!info)
        return std::nullopt;
    PcmData pcm;
    pcm.rate = info->rate;
    pcm.channels = info->channels;
    // The length is the file's own claim (the last page's granule position):
    // room is made for no more than the stream's bytes could plausibly hold.
    const auto claimed = static_cast<unsigned long long>(info->frames) * static_cast<unsigned long long>(info->channels);
    const ogg_int64_t bytes = ov_raw_total(&file.vf, -1);
    // A 100000-byte file gets room for at most 6400000 samples, whatever length it claims.
    const unsigned long long plausible = bytes > 0 ? static_cast<unsigned long long>(bytes) * maxSamplesPerByte : 0;
    pcm.samples.reserve(static_cast<size_t>(std::min({claimed, plausible, maxReserveSamples})));
    int16_t buf[4096];
    for (;;) {
        const long got = file.read(buf, std::size(buf));
        if (got <= 0)
            break; // a broken tail keeps what decoded before it
        pcm.samples.insert(pcm.samples.end(), buf, buf + got);
    }
    // frames() rounds down, so this trims any samples that do not make up a whole frame.
    pcm.samples.resize(pcm.frames() * static_cast<size_t>(pcm.channels));
    return pcm;
}

} // namespace

std::optional<PcmData> decodeOgg(const std::string& path)
{
    OggFile file(path);
    return decodeWhole(file);
}

std::optional<PcmData> decodeOgg(std::span<const uint8_t> bytes)
{
    OggFile file(bytes);
    return decodeWhole(file);
}

std::unique_ptr<FrameSource> makePcmSource(const PcmData& pcm, bool loop)
{
    return std::make_unique<PcmSource>(pcm, loop);
}

std::unique_ptr<FrameSource> openOggStream(const std::string& path, bool loop)
{
    auto stream = std::make_unique<OggStream>(path, loop);
    // Dropping the stream here also closes its file.
    if (!stream->valid())
        return nullptr;
    return stream;
}

} // namespace plat::detail
