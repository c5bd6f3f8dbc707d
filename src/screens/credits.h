// The scrolling credits over the main menu.
#pragma once

#include "core/ekran.h"

#include <memory>

class TCredits : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TCredits> credits;
