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
    explicit CSampleDelay(int frames) : length(frames), ring(static_cast<size_t>(2 * frames), 0.0f) {}

    void Write(float value)
    {
        ring[static_cast<size_t>(position)] = value;
        ring[static_cast<size_t>(position + length)] = value;
        position = position + 1 == length ? 0 : position + 1;
    }

    // The value written length - 1 - offset frames ago (0 = this frame's),
    // linearly interpolated toward the newer neighbour; valid for
    // 0 <= offset <= length - 2.
    float Read(float offset) const
    {
        const int whole = static_cast<int>(offset);
        const float frac = offset - static_cast<float>(whole);
        const float older = ring[static_cast<size_t>(position + whole)];
        const float newer = ring[static_cast<size_t>(position + whole + 1)];
        return older + frac * (newer - older);
    }

    // Forgets the values; the write position carries on.
    void Reset() { std::fill(ring.begin(), ring.end(), 0.0f); }

    int Length() const { return length; }
    const std::vector<float>& Ring() const { return ring; }

private:
    int length;
    std::vector<float> ring;
    int position = 0;
};
} // namespace CZelRotaryFx
