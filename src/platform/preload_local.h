// The start-up preload seen from the loaders: a picture or sound whose bytes
// a worker has already decoded is copied from there instead of decoded again.
// Matching is by content, so a loader always gets exactly what decoding its
// own bytes gives, whatever its path or working folder.
#pragma once

#include "platform/audio_local.h"
#include "platform/platform.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace plat::detail {

// True with the decoded picture when a worker decoded these very bytes
// (waiting for it when it is at them now); false otherwise, also when
// decoding failed there, so the caller decodes and fails as it always would.
bool preloadedImage(const std::vector<uint8_t>& bytes, TPixmap& out, bool& hadAlpha);
// The same for an Ogg Vorbis sound.
std::optional<PcmData> preloadedSound(const std::vector<uint8_t>& bytes);

} // namespace plat::detail
