// Walking the effect lists (particles, flying texts, snow) while their items
// remove themselves.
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
