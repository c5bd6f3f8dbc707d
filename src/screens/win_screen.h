// The dialog shown over the board when a level is won, with the star reward.
#pragma once

#include "core/ekran.h"

#include <memory>

class TWinScreen : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TWinScreen> winScreen;
