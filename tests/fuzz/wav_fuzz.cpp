// The WAV decoder and the frames the mixer would pull from what it decodes.
#include "fuzz_support.h"
#include "platform/audio_local.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto pcm = plat::detail::decodeWav(std::span<const uint8_t>(data, size));
    if (!pcm)
        return 0;
    if (pcm->channels != 1 && pcm->channels != 2)
        std::abort();
    const auto source = plat::detail::makePcmSource(*pcm, false);
    float left = 0, right = 0;
    while (source->nextFrame(left, right)) {
    }
    return 0;
}
