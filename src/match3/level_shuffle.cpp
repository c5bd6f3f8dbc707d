// Move search, hints and reshuffle. They come with the move search; until then
// a resting board offers no hint and is never reshuffled.
#include "match3/level.h"

void TLevel::_updateTilesMatches() {}

void TLevel::_updateShuffle() {}
