/*
 * Keeps a fixed table of image pieces that starts with empty ones, so no slot is null even before
 * loadSopleCatalog replaces each with a piece read from the config file.
 */
#include "fx/sople.h"

#include "core/config.h"

#include <algorithm>
#include <cmath>

std::array<std::shared_ptr<TSopel>, SOPLE_COUNT> sople = {
    std::make_shared<TSopel>(), std::make_shared<TSopel>(), std::make_shared<TSopel>(), std::make_shared<TSopel>(),
    std::make_shared<TSopel>(), std::make_shared<TSopel>(), std::make_shared<TSopel>()};

namespace {

// Truncated toward zero; a damaged file's huge number cannot overflow.
int offsetOf(float v)
{
    // NaN would pass through clamp and has no int value, so non-finite input gives 0; 12.9 gives
    // 12 and -3.7 gives -3.
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -100000.f, 100000.f)) : 0;
}

} // namespace

void TSopel::draw(float x, float y)
{
    plat::drawImage(img, x + static_cast<float>(ax), y + static_cast<float>(ay), 0);
}

void loadSopleCatalog()
{
    const std::shared_ptr<TKDFFile> file = loadConfigFile(u"data/sople.dat");
    for (int n = 0; n < SOPLE_COUNT; ++n) {
        auto piece = std::make_shared<TSopel>();
        const String key = u"sople::sopel" + toStr(n);
        const String path = file->getString(key + u"::img", 0);
        piece->img = path.empty() ? nullptr : plat::loadImage(path, plat::DEFAULT_IMAGE_FLAGS);
        piece->ax = offsetOf(file->getFloat(key + u"::pos", 0));
        piece->ay = offsetOf(file->getFloat(key + u"::pos", 1));
        // The slot is replaced, not edited: a pointer taken before a reload keeps the old piece.
        sople[n] = piece;
    }
}
