#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace CZelReverb
{
// One delay line of the reverb ring, read at a modulated fraction of its
// length behind the write position.
class CTankDelay
{
public:
    int size = 0;
    int position = 0;
    std::vector<float> buffer;

    void Allocate(int n)
    {
        size = n;
        position = 0;
        buffer.assign(static_cast<size_t>(n) + 10, 0.0f);
    }

    void Clear()
    {
        position = 0;
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    }

    // Linear interpolation at (1 - m) x size slots past the write position,
    // i.e. about m x size frames back. m stays near 0.5, so both taps wrap
    // at most once.
    float Read(float m) const
    {
        const float n = static_cast<float>(size);
        const float p = n - m * n;
        const int ip = static_cast<int>(p);
        int k = position + ip;
        if (k >= size)
            k -= size;
        int k1 = k + 1;
        if (k1 >= size)
            k1 -= size;
        return buffer[k] + (p - static_cast<float>(ip)) * (buffer[k1] - buffer[k]);
    }

    void Write(float y)
    {
        buffer[position] = y;
        if (++position >= size)
            position = 0;
    }
};
} // namespace CZelReverb
