// Which draws of a frame differ from the frame before it, for a renderer that
// draws again only where they lie. A draw is known by a hash of all it does.
// Draws in both frames count as unchanged, unless some of them changed places
// with others: then what covers what may have changed where they lie, and of
// those, the most that keep their order stay unchanged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace plat::detail {

// Working lists, kept from frame to frame so a frame allocates nothing.
struct ChangeScratch {
    std::vector<std::pair<uint64_t, uint32_t>> other; // draws to match against: hash and place, sorted
    std::vector<uint32_t> taken; // at a hash's first entry there: how many of it are matched
    std::vector<uint32_t> wasAt; // per unchanged draw of this frame: its place in the last
    std::vector<uint32_t> tails;
    std::vector<int32_t> before;
    std::vector<uint8_t> kept;
};

// Sorts `s.other` to match draws against, none of it matched yet.
inline void startMatching(ChangeScratch& s)
{
    std::sort(s.other.begin(), s.other.end());
    s.taken.assign(s.other.size(), 0);
}

// The first entry of `hash` in `s.other` not matched yet, matched now; the
// list's size when none is left. A hash's entries lie side by side.
inline size_t matchNext(ChangeScratch& s, uint64_t hash)
{
    const auto& o = s.other;
    const auto first = static_cast<size_t>(std::lower_bound(o.begin(), o.end(), std::make_pair(hash, uint32_t{0})) -
                                           o.begin());
    const size_t at = first < o.size() ? first + s.taken[first] : first;
    if (at >= o.size() || o[at].first != hash)
        return o.size();
    ++s.taken[first];
    return at;
}

// Sets `changed` on the draws of `now` and `last` (anything with `hash` and
// `changed`) that are not in the other frame, that `stale` says must be drawn
// again (their texture changed), or that left the order of the rest.
template <class Draw, class Stale>
void markChanges(std::vector<Draw>& now, std::vector<Draw>& last, Stale stale, ChangeScratch& s)
{
    // Each draw of one frame matches one equal draw of the other that is
    // not matched yet.
    const auto markUnmatched = [&](std::vector<Draw>& list) {
        startMatching(s);
        for (Draw& d : list)
            d.changed = stale(d) || matchNext(s, d.hash) == s.other.size();
    };
    s.other.clear();
    for (const Draw& d : last)
        if (!stale(d))
            s.other.emplace_back(d.hash, 0);
    markUnmatched(now);
    s.other.clear();
    for (const Draw& d : now)
        if (!d.changed)
            s.other.emplace_back(d.hash, 0);
    markUnmatched(last);

    // The n-th unchanged draw of a hash in this frame is the n-th in the last.
    s.other.clear();
    for (size_t j = 0; j < last.size(); ++j)
        if (!last[j].changed)
            s.other.emplace_back(last[j].hash, static_cast<uint32_t>(j));
    startMatching(s);
    s.wasAt.clear();
    for (Draw& d : now) {
        if (d.changed)
            continue;
        const size_t at = matchNext(s, d.hash);
        if (at == s.other.size())
            d.changed = true; // not met: both frames keep as many of a hash
        else
            s.wasAt.push_back(s.other[at].second);
    }

    // The longest run of them in the last frame's order (patience sorting):
    // tails[k] is the draw ending the best run of k + 1 so far.
    const std::vector<uint32_t>& was = s.wasAt;
    s.tails.clear();
    s.before.assign(was.size(), -1);
    for (uint32_t i = 0; i < was.size(); ++i) {
        const auto at = std::lower_bound(s.tails.begin(), s.tails.end(), was[i],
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
    for (Draw& d : last)
        d.changed = true;
    for (size_t i = 0; i < was.size(); ++i)
        if (s.kept[i])
            last[was[i]].changed = false;
}

} // namespace plat::detail
