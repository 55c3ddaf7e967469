#pragma once

#include <array>
#include <cmath>

namespace CZelReverb
{
// Table oscillator for the ring's read positions: a rectified sine between
// 0.5 and 0.5 + depth, its phase running over half a turn.
class CReverbLfo
{
public:
    static constexpr float kPi = 3.1415927f;
    static constexpr int kTableSize = 512;

    float scale = 162.97466f; // table entries per radian: 512 / pi
    float phase = 0.0f;
    float increment;
    std::array<float, kTableSize + 1> table;

    CReverbLfo(float depth, float phaseIncrement) : increment(phaseIncrement)
    {
        for (int k = 0; k < kTableSize; ++k)
            table[k] = std::sin(static_cast<float>(k) * 0.0061359233f) * depth + 0.5f;
        table[kTableSize] = table[0];
    }

    void Step()
    {
        phase += increment;
        if (phase > kPi)
            phase -= kPi;
    }

    float Tap1() const { return Read(phase); }

    float Tap2() const
    {
        float ph = phase - 0.25f;
        if (ph < 0.0f)
            ph += kPi;
        return Read(ph);
    }

    // A phase of exactly pi lands on index 512; it is read as the end of the
    // last interval so that entry i + 1 stays inside the table.
    float Read(float ph) const
    {
        const float pos = scale * ph;
        int i = static_cast<int>(pos);
        if (i > kTableSize - 1)
            i = kTableSize - 1;
        return table[i] + (pos - static_cast<float>(i)) * (table[i + 1] - table[i]);
    }
};
} // namespace CZelReverb
