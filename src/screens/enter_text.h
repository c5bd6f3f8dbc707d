// The text-entry dialog (profile names).
#pragma once

#include "core/ekran.h"

#include <memory>

class TEnterText : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TEnterText> enterText;
