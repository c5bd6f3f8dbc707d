// What the profile file needs from the tree's catalogues and from the
// tutorial, kept in one place so the profile code does not depend on their
// inner workings.
#pragma once

#include "game/profile.h"

#include <array>
#include <optional>
#include <vector>

// The three values that store a placed decoration: its record's id as decimal
// text, the record's kind keyword and the position text.
struct SavedElement {
    String id;
    String typ;
    String pos;
};

// Nullopt for an element without a catalogue record.
std::optional<SavedElement> savedElementOf(const TElementChoinki& element);
// A new element of the kind keyword ("BOMBKA", "LAMPKA", "DEKOR", "OZDOBA",
// "LANCUCH") from the record with that id; null for any other kind or a record
// that the catalogue lacks. A chain uses all four coordinates, the rest x and y.
ElementPtr createSavedElement(const String& kind, int id, const std::array<int, 4>& coords);

// The done flags of the tutorial's hints, in list order.
std::vector<int> tutorialDoneFlags();
// Sets the done flag of the first hint with that id; nothing when none has it.
void setTutorialHintDone(int id, int done);
// Clears every done flag (a new quest).
void resetTutorialFlags();
