// The game-mode dialog shown when a new quest starts.
#pragma once

#include "core/ekran.h"

#include <memory>

class TPickMode : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TPickMode> pickMode;
