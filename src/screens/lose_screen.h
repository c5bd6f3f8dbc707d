// The dialog shown over the board when a level is lost.
#pragma once

#include "core/ekran.h"

#include <memory>

class TLoseScreen : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TLoseScreen> loseScreen;
