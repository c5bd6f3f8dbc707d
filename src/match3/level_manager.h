// The quest's level sets, read once during loading.
#pragma once

#include <memory>

class TLevelManager {
public:
    virtual ~TLevelManager() = default;
    virtual void setup() {}
};

extern std::shared_ptr<TLevelManager> levelManager;
