#pragma once

#include "RingStretches.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace CZelReverb
{
// A ring of samples with an all-pass coefficient: the pre-delay and the
// twelve all-passes. The ring is allocated once for the longest length it can
// ever be given, so a length change on the audio thread only zeroes memory.
class CReverbDelay
{
public:
    // Slots kept beyond the used length, zeroed along with it.
    static constexpr int kSpare = 10;

    void Allocate(int maxSize, int initialSize)
    {
        buffer.assign(static_cast<size_t>(maxSize) + kSpare, 0.0f);
        SetSize(initialSize);
    }

    int MaxSize() const { return static_cast<int>(buffer.size()) - kSpare; }

    // Restarts the line empty at the new length. The clamp keeps a length
    // from outside the handlers' range inside the allocation.
    void SetSize(int n)
    {
        size = std::clamp(n, 1, MaxSize());
        Reset();
    }

    void SetCoefficient(float c) { coefficient = c; }

    void Reset()
    {
        position = 0;
        std::fill_n(buffer.begin(), size + kSpare, 0.0f);
    }

    // Runs n frames through the all-pass in place.
    void Allpass(float* x, int n)
    {
        ForEachStretch(position, size, n, [&](int first, int from, int count) {
            AllpassStretch(buffer.data() + first, x + from, count, coefficient);
        });
    }

    // Pre-delay use, in place: stores each frame and gives back the value
    // stored size - 1 frames before it.
    void Delay(float* x, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            buffer[static_cast<size_t>(position)] = x[j];
            if (++position >= size)
                position = 0;
            x[j] = buffer[static_cast<size_t>(position)];
        }
    }

    int Size() const { return size; }
    int Position() const { return position; }
    float Coefficient() const { return coefficient; }
    const std::vector<float>& Buffer() const { return buffer; }

private:
    static void AllpassStretch(float* __restrict slot, float* __restrict io, int count, float c)
    {
        for (int j = 0; j < count; ++j)
        {
            const float in = io[j];
            const float y = c * in + slot[j];
            slot[j] = c * y - in;
            io[j] = y;
        }
    }

    std::vector<float> buffer;
    int size = 0;
    int position = 0;
    float coefficient = 0.5f;
};
} // namespace CZelReverb
