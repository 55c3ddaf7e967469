#pragma once

#include <algorithm>
#include <vector>

namespace CZelRotaryFx
{
// The drum's comb line: the last `length` values written, the current one
// included. Every value is stored twice, `length` apart, so an interpolated
// read never has to wrap.
class CSampleDelay
{
public:
    int length;
    std::vector<float> ring;
    int position = 0;

    explicit CSampleDelay(int frames) : length(frames), ring(static_cast<size_t>(2 * frames), 0.0f) {}

    void Write(float x)
    {
        ring[static_cast<size_t>(position)] = x;
        ring[static_cast<size_t>(position + length)] = x;
        position = position + 1 == length ? 0 : position + 1;
    }

    // The value written length - 1 - d frames ago (0 = this frame's), linearly
    // interpolated toward the newer neighbour; valid for 0 <= d <= length - 2.
    float Read(float d) const
    {
        const int i = static_cast<int>(d);
        const float frac = d - static_cast<float>(i);
        const float older = ring[static_cast<size_t>(position + i)];
        const float newer = ring[static_cast<size_t>(position + i + 1)];
        return older + frac * (newer - older);
    }

    void Clear() { std::fill(ring.begin(), ring.end(), 0.0f); }
};
} // namespace CZelRotaryFx
