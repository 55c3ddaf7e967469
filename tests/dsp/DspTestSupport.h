#pragma once

#include <algorithm>
#include <vector>

// True when every value of a delay line or ring is exactly zero.
inline bool AllZero(const std::vector<float>& v)
{
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}
