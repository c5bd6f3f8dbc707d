// The free-play twin of the quest's resume dialog: same buttons and results,
// its own layout. No state opens it.
#pragma once

#include "screens/quest_continue.h"

class TFreePlayContinue : public TQuestContinue {
public:
    void setup() override;
};
