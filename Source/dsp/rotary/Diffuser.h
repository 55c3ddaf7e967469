#pragma once

#include "../RingStretches.h"

#include <algorithm>
#include <vector>

namespace CZelRotaryFx
{
// Schroeder all-pass with gain 0.5: smears the room ambience without
// colouring it. The length is counted in frames at either working rate.
class CDiffuser
{
public:
    // A quarter of a second of storage is reserved, more than any length used.
    CDiffuser(int frames, float sampleRate)
        : length(frames),
          ring(static_cast<size_t>(std::max(frames, static_cast<int>(0.25f * sampleRate))), 0.0f)
    {
    }

    // Runs n frames through in place.
    void Process(float* signal, int n)
    {
        ForEachStretch(position, length, n,
                       [&](int first, int from, int count) { Stretch(ring.data() + first, signal + from, count); });
    }

    void Reset()
    {
        std::fill(ring.begin(), ring.end(), 0.0f);
        position = 0;
    }

    int Length() const { return length; }
    int Position() const { return position; }
    const std::vector<float>& Ring() const { return ring; }

private:
    int length;
    std::vector<float> ring;
    int position = 0;

    static void Stretch(float* __restrict slot, float* __restrict io, int count)
    {
        for (int j = 0; j < count; ++j)
        {
            const float in = io[j];
            const float out = slot[j] - 0.5f * in;
            slot[j] = in + 0.5f * out;
            io[j] = out;
        }
    }
};
} // namespace CZelRotaryFx
