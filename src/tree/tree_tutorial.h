// TUTORIAL SEAM. The tree screen's four contacts with the tutorial hints:
// the step at the end of update, the drawing, the button lock and closing the
// shown hint on leaving. Until the tutorial module exists no hint is ever
// shown, so the buttons are always allowed. When it lands, these become:
//   treeTutorialUpdate(s)      -> updateTutorial(&s)
//   treeTutorialDraw(s)        -> drawTutorial(&s)
//   treeTutorialAllowsButtons  -> hint 1 done (or missing) and (no activeHint or activeHint->id == 5)
//   treeTutorialKillHint       -> if (activeHint) activeHint->kill()
#pragma once

class TTreeScreen;

inline void treeTutorialUpdate(TTreeScreen&) {}
inline void treeTutorialDraw(TTreeScreen&) {}
inline bool treeTutorialAllowsButtons() { return true; }
inline void treeTutorialKillHint() {}
