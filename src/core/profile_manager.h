// The profile list and the active profile. For now no profiles exist: setup,
// loadProfiles and save do nothing and `profile` stays null.
#pragma once

#include "core/ekran.h"

#include <memory>

class TProfile;

class TProfileManager : public TEkran {
public:
    std::shared_ptr<TProfile> profile; // the active profile; null when none

    void setup() override {}
    void loadProfiles() {}
    void save() {}
};

extern std::shared_ptr<TProfileManager> profileManager;
