// Walking the effect lists (particles, flying texts, snow) while their items
// remove themselves, and the constant-time leave of an item that keeps its
// place (`list`, `place`).
#pragma once

#include <list>
#include <memory>

// Calls fn on every item, front to back; an item may remove itself (or add
// new ones at the end) meanwhile. The list is held for the whole walk.
template <class List, class Fn>
void walkList(const std::shared_ptr<List>& list, Fn fn)
{
    if (!list)
        return;
    const auto keep = list;
    for (auto it = keep->begin(); it != keep->end();) {
        const auto item = *it;
        ++it;
        if (item)
            fn(*item);
    }
}

// Takes the item out of the list it stands in; harmless when it is in none.
template <class Item>
void leaveOwnList(Item& item)
{
    const auto owner = item.list.lock();
    if (!owner)
        return;
    item.list.reset();
    // Last: the list's reference may be the last one to the item.
    owner->erase(item.place);
}

// Before the list is cleared: none of its items is left holding a place
// that is gone.
template <class List>
void forgetPlaces(List& list)
{
    for (const auto& item : list)
        if (item)
            item->list.reset();
}
