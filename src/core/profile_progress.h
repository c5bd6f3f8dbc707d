// The part of a player's profile that the board, the tree and the screens
// read and change while playing: the quest level number, the decorations on
// the tree, stars, score and mode. The profile files and the profile dialog
// above own the rest of the profile.
#pragma once

#include <list>
#include <memory>

class TElementChoinki;

using ElementPtr = std::shared_ptr<TElementChoinki>;
using ElementList = std::list<ElementPtr>;

class TProfileProgress {
public:
    int nrLeveluQuest = 0; // from 1 within the set
    ElementList all;       // the decorations on the tree, in placing order
    int stars = 0;
    int score = 0;
    int mode = 0; // 0 normal, 1 relaxed

    virtual ~TProfileProgress() = default;

    void addObject(const ElementPtr& element) { all.push_back(element); }
    void removeObject(const ElementPtr& element) { all.remove(element); }
};
