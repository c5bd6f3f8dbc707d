/*
 * Turns tree decorations and tutorial hints into the plain values a profile file stores, and back,
 * through the catalogue lookups and the shared hint list.
 */
#include "game/profile_links.h"

#include "screens/tutorial.h"
#include "tree/catalog.h"
#include "tree/elements.h"

std::optional<SavedElement> savedElementOf(const TElementChoinki& element)
{
    if (!element.data)
        return std::nullopt;
    return SavedElement{toStr(element.data->id), element.data->typ, element.getPosString()};
}

ElementPtr createSavedElement(const String& kind, int id, const std::array<int, 4>& coords)
{
    const auto [x, y, x2, y2] = coords;
    ElementData record;
    // The match is case-sensitive, so loadProfileTree upper-cases the keyword first; a failed
    // lookup falls past the other kinds to the null return.
    if (kind == u"BOMBKA" && (record = findBombkaData(id)))
        return createBombka(record, x, y);
    if (kind == u"LAMPKA" && (record = findLampkaData(id)))
        return createLampka(record, x, y);
    if (kind == u"DEKOR" && (record = findDekorData(id)))
        return createDekor(record, x, y);
    if (kind == u"OZDOBA" && (record = findOzdobkaData(id)))
        return createOzdobka(record, x, y);
    if (kind == u"LANCUCH" && (record = findLancuchData(id)))
        return createLancuch(record, x, y, x2, y2);
    return nullptr;
}

std::vector<int> tutorialDoneFlags()
{
    std::vector<int> flags;
    // A null hint still adds a 0, because the profile numbers flags by position from 1 and later
    // passes that number back as the hint id.
    for (const auto& hint : tutorialHints)
        flags.push_back(hint ? hint->wykonany : 0);
    return flags;
}

void setTutorialHintDone(int id, int done)
{
    if (const auto hint = TTutorialHint::getHintById(id))
        hint->wykonany = done;
}

void resetTutorialFlags()
{
    resetTutorial();
}
