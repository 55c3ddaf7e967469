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

    // Runs n frames through in place. Within one stretch up to the end of
    // the ring no slot is touched twice, so its frames are independent of
    // each other and the loop vectorises.
    void Process(float* x, int n)
    {
        while (n > 0)
        {
            const int run = n < length - position ? n : length - position;
            float* __restrict slot = ring.data() + position;
            float* __restrict io = x;
            for (int j = 0; j < run; ++j)
            {
                const float in = io[j];
                const float y = slot[j] - 0.5f * in;
                slot[j] = in + 0.5f * y;
                io[j] = y;
            }
            position += run;
            if (position == length)
                position = 0;
            x += run;
            n -= run;
        }
    }

    void Clear()
    {
        std::fill(ring.begin(), ring.end(), 0.0f);
        position = 0;
    }
};
} // namespace CZelRotaryFx
