// The yes/no message dialog.
#pragma once

#include "core/ekran.h"

#include <memory>

class TPopUp : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TPopUp> popUp;
