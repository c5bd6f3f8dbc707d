#include "core/profile_links.h"

// SEAM: the placed tree elements and their catalogues are not in the game yet.
// Until they are, a profile keeps no decorations: nothing is written for an
// element and nothing is made from a saved one.
std::optional<SavedElement> savedElementOf(const TElementChoinki&)
{
    return std::nullopt;
}

ElementPtr createSavedElement(const String&, int, const std::array<int, 4>&)
{
    return nullptr;
}

// SEAM: the tutorial's hint list is not in the game yet; until it is there are
// no hints whose flags could be saved, restored or cleared.
std::vector<int> tutorialDoneFlags()
{
    return {};
}

void setTutorialHintDone(int, int) {}

void resetTutorialFlags() {}
