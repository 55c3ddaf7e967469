#pragma once

#include <algorithm>
#include <vector>

namespace CZelRotaryFx
{
// The horn's Doppler line: the last N1 values of the horn signal. Each value
// is kept twice, N1 apart, so that no read has to wrap. Offsets count from
// the far end: offset d reads the value stored N1 + 1 - d frames ago
// (0 < d <= N1), so offset N1 is the previous frame's value.
class CHornLine
{
public:
    explicit CHornLine(int frames) : length(frames), ring(static_cast<size_t>(2 * frames), 0.0f) {}

    // Where an offset sits while the next value goes to slot `writeSlot`: a
    // slot and the fraction toward its newer neighbour. Computed apart from
    // the read so that a whole chunk's taps can be worked out in advance.
    struct STap
    {
        int slot;
        float frac;
    };
    static STap Tap(float offset, int writeSlot)
    {
        const int whole = static_cast<int>(offset);
        return {whole + writeSlot - 1, offset - static_cast<float>(whole)};
    }

    float Read(STap tap) const
    {
        const float older = ring[static_cast<size_t>(tap.slot)];
        const float newer = ring[static_cast<size_t>(tap.slot + 1)];
        return older + tap.frac * (newer - older);
    }

    // The value at a whole offset, without interpolation.
    float ReadWhole(int offset) const { return ring[static_cast<size_t>(position + offset - 1)]; }

    void Write(float value)
    {
        ring[static_cast<size_t>(position)] = value;
        ring[static_cast<size_t>(position + length)] = value;
        position = position + 1 == length ? 0 : position + 1;
    }

    // The slot written `ahead` frames from now (ahead < N1).
    int SlotAhead(int ahead) const { return position + ahead < length ? position + ahead : position + ahead - length; }

    // Forgets the values; the write position carries on.
    void Reset() { std::fill(ring.begin(), ring.end(), 0.0f); }

    int Length() const { return length; }
    const std::vector<float>& Values() const { return ring; }

private:
    int length;
    std::vector<float> ring;
    int position = 0;
};
} // namespace CZelRotaryFx
