// Which draws of a frame differ from the frame before it, for a renderer that
// draws again only where they lie. A draw is known by a hash of all it does.
// Draws in both frames count as unchanged, unless some of them changed places
// with others: then what covers what may have changed where they lie, and of
// those, the most that keep their order stay unchanged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat::detail {

// Working lists, kept from frame to frame so a frame allocates nothing.
struct ChangeScratch {
    // The last frame's draws by hash, open addressed: per slot the hash, the
    // first of its draws not matched yet and its last draw; `next` chains a
    // hash's draws in order.
    std::vector<uint64_t> slotHash;
    std::vector<uint32_t> slotFirst, slotTail, next;
    std::vector<uint32_t> wasAt; // per unchanged draw of this frame: its place in the last
    std::vector<uint32_t> tails;
    std::vector<int32_t> before;
    std::vector<uint8_t> kept;
};

inline constexpr uint32_t kNoDraw = ~0u;

// The slot of `hash`: its own, or the free one where it would go.
inline size_t slotOf(const ChangeScratch& s, uint64_t hash)
{
    const size_t mask = s.slotHash.size() - 1;
    size_t at = static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (s.slotTail[at] != kNoDraw && s.slotHash[at] != hash)
        at = (at + 1) & mask;
    return at;
}

// Sets `changed` on the draws of `now` and `last` (anything with `hash` and
// `changed`) that are not in the other frame, that `stale` says must be drawn
// again (their texture changed), or that left the order of the rest.
template <class Draw, class Stale>
void markChanges(std::vector<Draw>& now, std::vector<Draw>& last, Stale stale, ChangeScratch& s)
{
    // The n-th draw of a hash in this frame is the n-th in the last, when the
    // last has that many.
    size_t slots = 16;
    while (slots < 2 * last.size())
        slots *= 2;
    s.slotHash.assign(slots, 0);
    s.slotFirst.assign(slots, kNoDraw);
    s.slotTail.assign(slots, kNoDraw);
    s.next.assign(last.size(), kNoDraw);
    for (size_t j = 0; j < last.size(); ++j) {
        Draw& d = last[j];
        d.changed = true;
        if (stale(d))
            continue;
        const size_t at = slotOf(s, d.hash);
        const auto place = static_cast<uint32_t>(j);
        if (s.slotTail[at] == kNoDraw) {
            s.slotHash[at] = d.hash;
            s.slotFirst[at] = place;
        } else {
            s.next[s.slotTail[at]] = place;
        }
        s.slotTail[at] = place;
    }
    s.wasAt.clear();
    for (Draw& d : now) {
        d.changed = true;
        if (stale(d))
            continue;
        const size_t at = slotOf(s, d.hash);
        const uint32_t first = s.slotFirst[at]; // none in a free slot, or when all are taken
        if (first == kNoDraw)
            continue;
        s.slotFirst[at] = s.next[first];
        s.wasAt.push_back(first);
        d.changed = false;
    }

    // The longest run of them in the last frame's order (patience sorting):
    // tails[k] is the draw ending the best run of k + 1 so far. Most draws
    // come in the last frame's order, and go at the end.
    const std::vector<uint32_t>& was = s.wasAt;
    s.tails.clear();
    s.before.assign(was.size(), -1);
    for (uint32_t i = 0; i < was.size(); ++i) {
        auto at = s.tails.end();
        if (!s.tails.empty() && was[s.tails.back()] >= was[i])
            at = std::lower_bound(s.tails.begin(), s.tails.end(), was[i],
                                  [&](uint32_t t, uint32_t v) { return was[t] < v; });
        if (at != s.tails.begin())
            s.before[i] = static_cast<int32_t>(*(at - 1));
        if (at == s.tails.end())
            s.tails.push_back(i);
        else
            *at = i;
    }
    s.kept.assign(was.size(), 0);
    for (int32_t i = s.tails.empty() ? -1 : static_cast<int32_t>(s.tails.back()); i >= 0; i = s.before[i])
        s.kept[i] = 1;

    // The rest are changed, in both frames.
    size_t k = 0;
    for (Draw& d : now)
        if (!d.changed && !s.kept[k++])
            d.changed = true;
    for (size_t i = 0; i < was.size(); ++i)
        if (s.kept[i])
            last[was[i]].changed = false;
}

} // namespace plat::detail
