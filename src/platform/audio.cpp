// Sounds and channels over our own software mixer on SDL's audio device. The
// SDL callback is the mixer thread; everything else runs on the main thread.
// The voice list is changed only by the main thread under the mixer lock, and
// the callback holds that lock while it mixes, so it never sees a freed voice.
// Without a device (none found, or headless) a channel still "plays" for its
// sound's length by millisecs(), so the game behaves the same, silently.
#include "platform/audio_local.h"
#include "platform/files_local.h"
#include "platform/platform_local.h"
#include "platform/preload_local.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace plat {

struct TSound {
    detail::PcmData pcm;    // decoded whole (effects, and every WAV)
    std::string streamPath; // looping Ogg music, decoded as it plays
    bool loop = false;
    int rate = 0;
    long long frames = 0;
};

namespace {

struct Voice {
    Sound sound; // declared before source: the source may read the sound's samples
    std::unique_ptr<detail::FrameSource> source;
    std::atomic<float> volume{1.0f};
    std::atomic<bool> stopped{false};
    std::atomic<bool> finished{false}; // the mixer has played it to the end
    bool onDevice = false;             // else timed by the clock
    int startMs = 0;

    // Linear resampler, touched only by the mixer thread once the voice is listed.
    float prevL = 0.0f, prevR = 0.0f, curL = 0.0f, curR = 0.0f;
    double frac = 2.0; // two frames to pull before the first output
    double step = 1.0; // source frames per device frame
    bool sourceEnded = false;
};
using VoicePtr = std::shared_ptr<Voice>;

constexpr int requestedRate = 44100;
constexpr int requestedBlock = 1024;

struct Mixer {
    std::mutex lock;
    std::vector<VoicePtr> voices; // voices on the device
    std::vector<float> mixBuf;    // stereo floats, sized when the device opens
    SDL_AudioDeviceID device = 0;
    std::optional<detail::MixPacer> pacer; // touched only by the device callback once it runs
    bool manual = false; // mixing by hand with no device (tests)
    int rate = 0;
    bool subsystemUp = false;

    bool running() const { return device != 0 || manual; }
};

// Never destroyed: channels may be released by destructors that run at exit.
Mixer& mixer()
{
    static Mixer* const instance = new Mixer;
    return *instance;
}

void mixVoice(Voice& v, float* out, size_t frames)
{
    v.source->prepare(static_cast<size_t>(std::ceil(static_cast<double>(frames) * v.step)) + 2);
    const float vol = v.volume.load(std::memory_order_relaxed);
    for (size_t i = 0; i < frames; ++i) {
        while (v.frac >= 1.0) {
            v.prevL = v.curL;
            v.prevR = v.curR;
            if (v.sourceEnded) {
                v.finished.store(true);
                return;
            }
            if (!v.source->nextFrame(v.curL, v.curR)) {
                // The last frame still sounds, easing into silence.
                v.sourceEnded = true;
                v.curL = v.curR = 0.0f;
            }
            v.frac -= 1.0;
        }
        const auto t = static_cast<float>(v.frac);
        out[2 * i] += (v.prevL + (v.curL - v.prevL) * t) * vol;
        out[2 * i + 1] += (v.prevR + (v.curR - v.prevR) * t) * vol;
        v.frac += v.step;
    }
}

void mixStereo(int16_t* out, size_t left)
{
    Mixer& m = mixer();
    std::lock_guard guard(m.lock);
    const size_t block = m.mixBuf.size() / 2;
    while (left > 0) {
        const size_t n = std::min(left, block);
        std::fill_n(m.mixBuf.begin(), 2 * n, 0.0f);
        for (const VoicePtr& v : m.voices) {
            if (!v->stopped.load(std::memory_order_relaxed) && !v->finished.load(std::memory_order_relaxed))
                mixVoice(*v, m.mixBuf.data(), n);
        }
        for (size_t i = 0; i < 2 * n; ++i) {
            const float s = std::clamp(m.mixBuf[i] * 32768.0f, -32768.0f, 32767.0f);
            out[i] = static_cast<int16_t>(std::lrint(s));
        }
        out += 2 * n;
        left -= n;
    }
}

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void mixCallback(void*, Uint8* stream, int len)
{
    const size_t frames = static_cast<size_t>(len) / (2 * sizeof(int16_t));
    detail::MixPacer& pacer = *mixer().pacer;
    // Waits outside the mixer lock, so the main thread is never held up.
    const double wait = pacer.waitBefore(steadySeconds());
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    mixStereo(reinterpret_cast<int16_t*>(stream), frames);
    pacer.mixed(frames, steadySeconds());
}

// Takes the stopped and finished voices off the device. Their decoders are
// freed here on the main thread, after the lock is released.
void reapVoices()
{
    Mixer& m = mixer();
    std::vector<VoicePtr> done;
    {
        std::lock_guard guard(m.lock);
        auto keep = std::stable_partition(m.voices.begin(), m.voices.end(), [](const VoicePtr& v) {
            return !v->stopped.load() && !v->finished.load();
        });
        done.assign(std::make_move_iterator(keep), std::make_move_iterator(m.voices.end()));
        m.voices.erase(keep, m.voices.end());
    }
}

void stopVoice(Voice& v)
{
    v.stopped.store(true);
    if (v.onDevice)
        reapVoices();
}

bool startsWith(const uint8_t* head, size_t size, const char* magic)
{
    const size_t n = std::strlen(magic);
    return size >= n && std::memcmp(head, magic, n) == 0;
}

size_t readHead(const std::string& path, uint8_t* head, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return 0;
    const size_t got = std::fread(head, 1, size, f);
    std::fclose(f);
    return got;
}

} // namespace

struct TChannel {
    VoicePtr voice;

    TChannel() = default;
    TChannel(const TChannel&) = delete;
    TChannel& operator=(const TChannel&) = delete;
    // The last reference gone, the sound stops.
    ~TChannel() { stopVoice(*voice); }
};

// ---------------------------------------------------------------- device

namespace detail {

void audioInit(Backend backend)
{
    Mixer& m = mixer();
    if (backend == Backend::Headless || m.running())
        return;
    if (!m.subsystemUp) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "No sound (%s): running silently\n", SDL_GetError());
            return;
        }
        m.subsystemUp = true;
    }
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = requestedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = requestedBlock;
    want.callback = mixCallback;
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0 || have.freq <= 0) {
        // The subsystem stays up until shutdown: quitting it waits out the
        // sound drivers' device watchers, a tenth of a second at start-up.
        std::fprintf(stderr, "No sound device (%s): running silently\n", SDL_GetError());
        if (id != 0)
            SDL_CloseAudioDevice(id);
        return;
    }
    m.rate = have.freq;
    m.mixBuf.assign(static_cast<size_t>(std::max<int>(have.samples, 256)) * 2, 0.0f);
    m.pacer.emplace(have.freq, static_cast<size_t>(have.samples));
    m.device = id;
    SDL_PauseAudioDevice(id, 0);
}

void openMixerWithoutDevice(int rate)
{
    Mixer& m = mixer();
    if (m.running() || rate <= 0)
        return;
    m.rate = rate;
    m.mixBuf.assign(static_cast<size_t>(requestedBlock) * 2, 0.0f);
    m.manual = true;
}

void mixOutput(int16_t* out, size_t frames)
{
    mixStereo(out, frames);
}

void audioShutdown()
{
    Mixer& m = mixer();
    if (m.running()) {
        if (m.device != 0)
            SDL_CloseAudioDevice(m.device); // waits for a running callback
        std::vector<VoicePtr> done;
        {
            std::lock_guard guard(m.lock);
            for (const VoicePtr& v : m.voices)
                v->finished.store(true);
            done.swap(m.voices);
            m.device = 0;
            m.manual = false;
        }
        m.pacer.reset();
    }
    if (m.subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m.subsystemUp = false;
    }
}

MixPacer::MixPacer(int rate, size_t blockFrames)
    : rate_(rate > 0 ? rate : 1), blockSeconds_(static_cast<double>(blockFrames) / rate_)
{
}

double MixPacer::waitBefore(double now)
{
    // The device waited since the last block (half a block is far beyond
    // what handing a block over costs): it is in step with its own clock.
    const bool deviceWaited = started_ && now - lastEnd_ >= blockSeconds_ / 2;
    double ahead = mixedSinceAnchor_ - (now - anchor_);
    // Behind, after this thread was held up: no burst to catch up.
    if (!started_ || deviceWaited || ahead < 0) {
        started_ = true;
        anchor_ = now;
        mixedSinceAnchor_ = 0;
        ahead = 0;
    }
    return ahead > maxLead ? ahead - maxLead : 0;
}

void MixPacer::mixed(size_t frames, double now)
{
    mixedSinceAnchor_ += static_cast<double>(frames) / rate_;
    lastEnd_ = now;
}

} // namespace detail

bool audioDeviceOpen()
{
    return mixer().running();
}

// ---------------------------------------------------------------- sounds and channels

Sound loadSound(const String& path, bool loop)
{
    const std::string native = detail::nativePath(path);
    uint8_t head[12];
    const size_t headSize = readHead(native, head, sizeof head);
    auto sound = std::make_shared<TSound>();
    sound->loop = loop;
    if (startsWith(head, headSize, "OggS")) {
        if (loop) {
            const auto info = detail::probeOgg(native);
            if (!info)
                return nullptr;
            sound->streamPath = native;
            sound->rate = info->rate;
            sound->frames = info->frames;
            return sound;
        }
        std::vector<uint8_t> bytes;
        if (!loadBytes(path, bytes))
            return nullptr;
        auto pcm = detail::preloadedSound(bytes);
        if (!pcm)
            pcm = detail::decodeOgg(bytes);
        if (!pcm)
            return nullptr;
        sound->pcm = std::move(*pcm);
    } else if (startsWith(head, headSize, "RIFF")) {
        std::vector<uint8_t> bytes;
        if (!loadBytes(path, bytes))
            return nullptr;
        auto pcm = detail::decodeWav(bytes);
        if (!pcm)
            return nullptr;
        sound->pcm = std::move(*pcm);
    } else {
        return nullptr;
    }
    sound->rate = sound->pcm.rate;
    sound->frames = static_cast<long long>(sound->pcm.frames());
    return sound;
}

Channel playSound(const Sound& sound)
{
    if (!sound)
        return nullptr;
    Mixer& m = mixer();
    auto voice = std::make_shared<Voice>();
    voice->sound = sound;
    voice->startMs = millisecs();
    auto channel = std::make_shared<TChannel>();
    channel->voice = voice;
    if (!m.running())
        return channel;

    reapVoices();
    voice->onDevice = true;
    voice->source = sound->streamPath.empty() ? detail::makePcmSource(sound->pcm, sound->loop)
                                              : detail::openOggStream(sound->streamPath, sound->loop);
    if (!voice->source) {
        voice->finished.store(true); // the music file went missing since it was loaded
        return channel;
    }
    voice->step = static_cast<double>(sound->rate) / m.rate;
    std::lock_guard guard(m.lock);
    m.voices.push_back(voice);
    return channel;
}

void setChannelVolume(const Channel& channel, float volume)
{
    if (!channel)
        return;
    channel->voice->volume.store(std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f));
}

void stopChannel(const Channel& channel)
{
    if (channel)
        stopVoice(*channel->voice);
}

bool channelPlaying(const Channel& channel)
{
    if (!channel)
        return false;
    const Voice& v = *channel->voice;
    if (v.stopped.load())
        return false;
    if (v.onDevice)
        return !v.finished.load();
    if (v.sound->loop)
        return true;
    const auto elapsed = static_cast<int>(static_cast<uint32_t>(millisecs()) - static_cast<uint32_t>(v.startMs));
    return elapsed < soundLength(v.sound);
}

int soundLength(const Sound& sound)
{
    if (!sound || sound->rate <= 0)
        return 0;
    // The frame count of a streamed file is its own claim and may be absurd.
    const double ms = static_cast<double>(sound->frames) * 1000.0 / sound->rate;
    return ms >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : static_cast<int>(ms);
}

} // namespace plat
