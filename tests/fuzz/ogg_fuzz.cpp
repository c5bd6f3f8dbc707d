// The Ogg Vorbis decoders: the whole-file decoder for effects, the header
// probe, and the looping stream that music plays from.
#include "fuzz_support.h"
#include "platform/audio_local.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = toUtf8(fuzz::writeInput(data, size, "input.ogg"));
    if (const auto pcm = plat::detail::decodeOgg(path); pcm && pcm->channels != 1 && pcm->channels != 2)
        std::abort();
    plat::detail::probeOgg(path);
    if (const auto stream = plat::detail::openOggStream(path, true)) {
        // A looping stream never ends; a bounded pull shows it restarts cleanly.
        float left = 0, right = 0;
        for (int i = 0; i < 40000 && stream->nextFrame(left, right); ++i)
            if (i % 512 == 0)
                stream->prepare(512);
    }
    return 0;
}
