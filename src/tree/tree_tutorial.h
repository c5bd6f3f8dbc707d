// The tree screen's four contacts with the tutorial hints: the step at the end
// of update, the drawing, the button lock and closing the shown hint on
// leaving. The tutorial lives above the tree, so the game layer fills these
// links in at start-up (installGameLinks); without them the buttons are free.
#pragma once

#include "core/game_links.h"
#include "tree/tree_screen.h"

#include <functional>

struct TreeLinks {
    std::function<void(TTreeScreen&)> tutorialUpdate;
    std::function<void(TTreeScreen&)> tutorialDraw;
    std::function<bool()> tutorialAllowsButtons;
    std::function<void()> tutorialKillHint;
};

extern TreeLinks treeLinks;

inline void treeTutorialUpdate(TTreeScreen& s)
{
    callLink(treeLinks.tutorialUpdate, s);
}

inline void treeTutorialDraw(TTreeScreen& s)
{
    callLink(treeLinks.tutorialDraw, s);
}

inline bool treeTutorialAllowsButtons()
{
    return !treeLinks.tutorialAllowsButtons || treeLinks.tutorialAllowsButtons();
}

// The hint ends with the screen; it is not finished on the level screen.
inline void treeTutorialKillHint()
{
    callLink(treeLinks.tutorialKillHint);
}
