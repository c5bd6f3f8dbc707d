// Icicle pieces hung under the board's frame, from "data/sople.dat". The table
// always holds seven pieces; a piece without an image draws nothing.
#pragma once

#include "platform/platform.h"

#include <array>
#include <memory>

class TSopel {
public:
    plat::Image img;
    int ax = 0, ay = 0; // offsets in pixels

    virtual ~TSopel() = default;
    // img at (x + ax, y + ay), frame 0, with the current drawing state.
    virtual void draw(float x, float y);
};

constexpr int SOPLE_COUNT = 7;
extern std::array<std::shared_ptr<TSopel>, SOPLE_COUNT> sople;

void loadSopleCatalog();
