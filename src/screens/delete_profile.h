// The dialog that confirms deleting a profile.
#pragma once

#include "core/ekran.h"

#include <memory>

class TDeleteProfile : public TEkran {
public:
    void setup() override {}
};

extern std::shared_ptr<TDeleteProfile> deleteProfile;
