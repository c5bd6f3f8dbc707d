// Stand-in for the player profile while the profile module is being written:
// only what the tree scene reads and changes. Replaced by the real module.
#pragma once

#include "platform/ustring.h"

#include <list>
#include <memory>

class TElementChoinki;

class TProfile {
public:
    String name;
    int nrLeveluQuest = 0;
    int nrZestawuQuest = 0;
    std::list<std::shared_ptr<TElementChoinki>> all;
    int stars = 0;
    int score = 0;
    int mode = 0;

    void addObject(const std::shared_ptr<TElementChoinki>& element) { all.push_back(element); }
    void removeObject(const std::shared_ptr<TElementChoinki>& element) { all.remove(element); }
};
