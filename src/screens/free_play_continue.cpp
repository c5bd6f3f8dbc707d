/*
 * Swaps in the free-play layout and inherits everything else from TQuestContinue.
 */
#include "screens/free_play_continue.h"

void TFreePlayContinue::setup()
{
    loadLayout(u"gfx/gui/resume/resume_free_play.gui");
}
