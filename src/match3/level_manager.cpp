#include "match3/level_manager.h"

std::shared_ptr<TLevelManager> levelManager;
