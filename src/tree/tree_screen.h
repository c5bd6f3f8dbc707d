// The tree-decorating screen, run in the state "TREE-SCREEN". Until the tree
// exists it hands the player straight back to the main menu.
#pragma once

#include "core/ekran.h"

#include <memory>

class TTreeScreen : public TEkran {
public:
    void setup() override {}
    String mainLoop();
};

extern std::shared_ptr<TTreeScreen> treeScreen;
