#include "screens/pick_mode.h"

std::shared_ptr<TPickMode> pickMode;
