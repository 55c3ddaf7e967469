#pragma once

#include <algorithm>
#include <vector>

// The host's input delayed by the rate conversion's latency. BYPASS puts it
// out instead of the chain's output, so that a bypassed track stays where
// the host's delay compensation expects it.
class BypassDelay
{
public:
    // Allocates and clears the line.
    void Prepare(int frames)
    {
        for (auto& r : ring)
            r.assign(static_cast<size_t>(frames), 0.0f);
        position = 0;
    }

    void Reset()
    {
        for (auto& r : ring)
            std::fill(r.begin(), r.end(), 0.0f);
        position = 0;
    }

    // Swaps the n frames for those `frames` earlier, bit for bit.
    void Process(float* left, float* right, int n)
    {
        const int size = static_cast<int>(ring[0].size());
        if (size == 0)
            return;
        for (int done = 0; done < n;)
        {
            const int run = std::min(n - done, size - position);
            std::swap_ranges(left + done, left + done + run, ring[0].begin() + position);
            std::swap_ranges(right + done, right + done + run, ring[1].begin() + position);
            done += run;
            position = (position + run) % size;
        }
    }

private:
    std::vector<float> ring[2];
    int position = 0;
};
