#pragma once

#include <algorithm>
#include <vector>

namespace CZelRotaryFx
{
// Schroeder all-pass with gain 0.5: smears the room ambience without
// colouring it. The length is counted in frames at either working rate.
class CDiffuser
{
public:
    int length;
    std::vector<float> ring;
    int position = 0;

    // A quarter of a second of storage is reserved, more than any length used.
    CDiffuser(int frames, float sampleRate)
        : length(frames), ring(static_cast<size_t>(std::max(frames, static_cast<int>(0.25f * sampleRate))), 0.0f)
    {
    }

    float Process(float x)
    {
        float& slot = ring[static_cast<size_t>(position)];
        const float y = slot - 0.5f * x;
        slot = x + 0.5f * y;
        position = position + 1 == length ? 0 : position + 1;
        return y;
    }

    void Clear()
    {
        std::fill(ring.begin(), ring.end(), 0.0f);
        position = 0;
    }
};
} // namespace CZelRotaryFx
