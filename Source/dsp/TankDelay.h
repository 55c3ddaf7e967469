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
    // Every value is stored twice, size apart, so that no read has to wrap.
    std::vector<float> buffer;

    void Allocate(int n)
    {
        size = n;
        position = 0;
        buffer.assign(2 * static_cast<size_t>(n), 0.0f);
    }

    void Clear()
    {
        position = 0;
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    }

    // Linear interpolation at (1 - m) x size slots past the slot that will
    // be written `ahead` frames from now, i.e. about m x size frames back
    // from that frame. m stays between 0.5 and 0.51, so the taps never
    // reach a slot written within the next half line: a block's reads may
    // run before its writes, as long as `ahead` stays far below size / 2.
    float Read(float m, int ahead) const
    {
        const float n = static_cast<float>(size);
        const float p = n - m * n;
        const int ip = static_cast<int>(p);
        int k = position + ahead + ip;
        if (k >= size)
            k -= size;
        const float* tap = buffer.data() + k;
        return tap[0] + (p - static_cast<float>(ip)) * (tap[1] - tap[0]);
    }

    void Write(float y)
    {
        buffer[static_cast<size_t>(position)] = y;
        buffer[static_cast<size_t>(position + size)] = y;
        if (++position >= size)
            position = 0;
    }
};
} // namespace CZelReverb
