#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Input for the benchmarks: deterministic uniform noise, peak 0.25, walked
// block by block through a run of 2^16 frames. A short repeating pattern
// would let the branch predictor learn every data-dependent branch (the
// drive's saturation), which music never allows.
class CBenchNoise
{
public:
    CBenchNoise() : frames(kLength)
    {
        uint32_t seed = 12345u;
        for (float& v : frames)
        {
            seed = seed * 1664525u + 1013904223u;
            v = 0.25f * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
        }
    }

    // The next n frames (n at most a few thousand).
    const float* Next(int n)
    {
        if (at + static_cast<size_t>(n) > kLength)
            at = 0;
        const float* block = frames.data() + at;
        at += static_cast<size_t>(n);
        return block;
    }

private:
    static constexpr size_t kLength = size_t{1} << 16;
    std::vector<float> frames;
    size_t at = 0;
};
