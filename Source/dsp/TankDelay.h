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
    float Read(float m) const { return ReadAt(position, m); }

    // Read(m[i]) for n consecutive frames, as if the write position stood
    // lead + i slots further on (lead 1: each frame's own value was written
    // first). Valid while no read reaches a slot written within the frames,
    // i.e. for n well below half the length.
    void ReadBlock(const float* m, float* out, int n, int lead) const
    {
        int at = position + lead;
        if (at >= size)
            at -= size;
        for (int i = 0; i < n; ++i)
        {
            out[i] = ReadAt(at, m[i]);
            if (++at >= size)
                at = 0;
        }
    }

    void Write(float y)
    {
        buffer[position] = y;
        if (++position >= size)
            position = 0;
    }

private:
    float ReadAt(int at, float m) const
    {
        const float n = static_cast<float>(size);
        const float p = n - m * n;
        const int ip = static_cast<int>(p);
        int k = at + ip;
        if (k >= size)
            k -= size;
        int k1 = k + 1;
        if (k1 >= size)
            k1 -= size;
        return buffer[k] + (p - static_cast<float>(ip)) * (buffer[k1] - buffer[k]);
    }
};
} // namespace CZelReverb
