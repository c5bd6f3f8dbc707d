// The tree screen's four contacts with the tutorial hints: the step at the end
// of update, the drawing, the button lock and ending the shown hint on
// leaving. The buttons wait for hint 1 (a script without it locks nothing),
// and while a hint shows only hint 5 lets them work.
#pragma once

#include "screens/tutorial.h"
#include "tree/tree_screen.h"

inline void treeTutorialUpdate(TTreeScreen& s)
{
    updateTutorial(&s);
}

inline void treeTutorialDraw(TTreeScreen& s)
{
    drawTutorial(&s);
}

inline bool treeTutorialAllowsButtons()
{
    const HintPtr first = TTutorialHint::getHintById(1);
    if (first && !first->wykonany)
        return false;
    return !activeHint || activeHint->id == 5;
}

// The hint ends with the screen; it is not finished on the level screen.
inline void treeTutorialKillHint()
{
    leaveTutorialScreen();
}
