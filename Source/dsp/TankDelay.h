#pragma once

#include "Chunk.h"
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
    void Allocate(int n)
    {
        size = n;
        position = 0;
        buffer.assign(2 * static_cast<size_t>(n), 0.0f);
    }

    void Reset()
    {
        position = 0;
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    }

    // Reads n consecutive frames, in place: on entry io[j] holds m for frame
    // j, on return the value read for it, by linear interpolation at
    // (1 - m) x size slots past slot at + j (a write position, possibly some
    // frames ahead and not wrapped), i.e. about m x size frames back from
    // the frame that will write there. m stays between 0.5 and 0.51, so the
    // taps never reach a slot written within the next half line: a chunk's
    // reads may run before its writes. With at + n less than half a line
    // past the write position, every tap stays inside the doubled buffer.
    // 1 <= n <= kChunkFrames.
    void Read(float* io, int at, int n) const
    {
        const float length = static_cast<float>(size);
        int whole[kChunkFrames];
        float frac[kChunkFrames];
        // Frame 0's whole part, worked out ahead so that the loop below
        // compares against a value it does not write.
        const int first = static_cast<int>(length - io[0] * length);
        int moved = 0;
        for (int j = 0; j < n; ++j)
        {
            const float p = length - io[j] * length;
            whole[j] = static_cast<int>(p);
            frac[j] = p - static_cast<float>(whole[j]);
            moved |= whole[j] ^ first;
        }
        const float* from = buffer.data() + at;
        const auto tap = [](const float* older, float f) { return older[0] + f * (older[1] - older[0]); };
        // The modulation is slow: over most chunks the whole part of the
        // offset stays put and the taps run over consecutive slots, which
        // the compiler reads four frames at a time.
        if (moved == 0)
        {
            for (int j = 0; j < n; ++j)
                io[j] = tap(from + first + j, frac[j]);
            return;
        }
        for (int j = 0; j < n; ++j)
            io[j] = tap(from + j + whole[j], frac[j]);
    }

    void Write(const float* y, int n)
    {
        ForEachStretch(position, size, n, [&](int first, int from, int count) {
            std::copy_n(y + from, count, buffer.begin() + first);
            std::copy_n(y + from, count, buffer.begin() + first + size);
        });
    }

    int Size() const { return size; }
    int Position() const { return position; }
    const std::vector<float>& Buffer() const { return buffer; }

private:
    int size = 0;
    int position = 0;
    // Every value is stored twice, size apart, so that no read has to wrap.
    std::vector<float> buffer;
};
} // namespace CZelReverb
