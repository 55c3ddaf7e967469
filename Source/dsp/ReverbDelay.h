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

    float Allpass(float x)
    {
        const float y = coefficient * x + buffer[position];
        buffer[position] = coefficient * y - x;
        Advance();
        return y;
    }

    // Pre-delay use: stores x and returns the value stored size - 1 frames ago.
    float Delay(float x)
    {
        buffer[position] = x;
        Advance();
        return buffer[position];
    }

private:
    void Advance()
    {
        if (++position >= size)
            position = 0;
    }
};
} // namespace CZelReverb
