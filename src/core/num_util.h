// Number helpers: conversions for values read from data files, which may hold
// anything, and the ramp every animated value uses.
#pragma once

#include <cmath>
#include <limits>

// Truncates toward zero; NaN gives 0 and values no int can hold saturate.
inline int truncToInt(float v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Moves `value` toward `target` by `step`, stopping exactly on the target.
inline float rampToward(float value, float target, float step)
{
    if (value > target) {
        value -= step;
        if (value < target)
            value = target;
    } else if (value < target) {
        value += step;
        if (value > target)
            value = target;
    }
    return value;
}

inline void moveToward(float& value, float target, float step)
{
    value = rampToward(value, target, step);
}
