#pragma once

#include "Lanes.h"
#include "RingStretches.h"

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

    // Reads four lines at once, lane by lane: linear interpolation at
    // (1 - m) x size slots past slot `at` (a write position, possibly some
    // frames ahead and not wrapped), i.e. about m x size frames back from
    // the frame that will write there. m stays between 0.5 and 0.51, so the
    // taps never reach a slot written within the next half line: a chunk's
    // reads may run before its writes. With `at` less than half a line past
    // the write position, both taps stay inside the doubled buffer.
    static Float4 Read(const CTankDelay* const line[4], Float4 length, Int4 at, Float4 m)
    {
        const Float4 p = length - m * length;
        const Int4 ip = TruncateToInt(p);
        const Int4 k = at + ip;
        const float* tap[4];
        for (int s = 0; s < 4; ++s)
            tap[s] = line[s]->buffer.data() + k[s];
        const Float4 older = {tap[0][0], tap[1][0], tap[2][0], tap[3][0]};
        const Float4 newer = {tap[0][1], tap[1][1], tap[2][1], tap[3][1]};
        return older + (p - ToFloat(ip)) * (newer - older);
    }

    void Write(const float* y, int n)
    {
        ForEachStretch(position, size, n, [&](int first, int from, int count) {
            std::copy_n(y + from, count, buffer.begin() + first);
            std::copy_n(y + from, count, buffer.begin() + first + size);
        });
    }
};
} // namespace CZelReverb
