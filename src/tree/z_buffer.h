// The layered drawing queue of the tree scene.
#pragma once

#include "platform/platform.h"

#include <memory>

class TZBuffer {
};

extern std::shared_ptr<TZBuffer> zBuffer;
// "gfx/pixel.png": the 1x1 probe of the pixel-exact hit tests on the tree.
extern plat::Image pixelImage;
