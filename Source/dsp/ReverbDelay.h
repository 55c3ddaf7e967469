#pragma once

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

    std::vector<float> buffer;
    int size = 0;
    int position = 0;
    float coefficient = 0.5f;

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
        Clear();
    }

    void Clear()
    {
        position = 0;
        std::fill_n(buffer.begin(), size + kSpare, 0.0f);
    }

    // Runs n frames through the all-pass in place. Within one stretch up to
    // the end of the ring no slot is touched twice, so the frames of a
    // stretch are independent of each other and the loop vectorises.
    void Allpass(float* x, int n)
    {
        const float c = coefficient;
        while (n > 0)
        {
            const int run = std::min(n, size - position);
            float* __restrict slot = buffer.data() + position;
            float* __restrict io = x;
            for (int j = 0; j < run; ++j)
            {
                const float in = io[j];
                const float y = c * in + slot[j];
                slot[j] = c * y - in;
                io[j] = y;
            }
            Advance(run);
            x += run;
            n -= run;
        }
    }

    // Pre-delay use, in place: stores each frame and gives back the value
    // stored size - 1 frames before it.
    void Delay(float* x, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            buffer[static_cast<size_t>(position)] = x[j];
            Advance(1);
            x[j] = buffer[static_cast<size_t>(position)];
        }
    }

private:
    void Advance(int frames)
    {
        position += frames;
        if (position >= size)
            position = 0;
    }
};
} // namespace CZelReverb
