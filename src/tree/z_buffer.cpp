#include "tree/z_buffer.h"

std::shared_ptr<TZBuffer> zBuffer;
plat::Image pixelImage;
