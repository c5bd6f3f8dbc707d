// Board drawing with its show effects. The idle blink and the periodic plate
// glow come with the board drawing; until then they leave the cells as they are.
#include "match3/level.h"

void TLevel::_updateBlink() {}

void TLevel::_updateRozjasnienie() {}
