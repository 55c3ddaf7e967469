#pragma once

#include "Lanes.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace CZelReverb
{
// Table oscillator for the ring's read positions: a rectified sine between
// 0.5 and 0.5 + depth, its phase running over half a turn. It keeps no
// memory of the signal, so it has nothing to reset: a reverb's Reset lets it
// run on.
class CReverbLfo
{
public:
    static constexpr float kPi = 3.1415927f;
    static constexpr int kTableSize = 512;

    CReverbLfo(float depth, float phaseIncrement) : increment(phaseIncrement)
    {
        for (size_t k = 0; k < kTableSize; ++k)
            table[k] = std::sin(static_cast<float>(k) * 0.0061359233f) * depth + 0.5f;
        table[kTableSize] = table[0];
    }

    void Step()
    {
        phase += increment;
        if (phase > kPi)
            phase -= kPi;
    }

    // The taps of two oscillators, {a at its phase, a a quarter radian
    // behind, b at its phase, b a quarter radian behind}, read in one go.
    // A phase of exactly pi lands on index 512; it is read as the end of the
    // last interval so that entry i + 1 stays inside the table.
    static Float4 Taps(const CReverbLfo& a, const CReverbLfo& b)
    {
        const Float4 phase = {a.phase, a.phase, b.phase, b.phase};
        Float4 ph = phase - Float4{0.0f, 0.25f, 0.0f, 0.25f};
        ph = ph + Masked(ph < 0.0f, Float4{kPi, kPi, kPi, kPi});
        const Float4 pos = Float4{a.scale, a.scale, b.scale, b.scale} * ph;
        Int4 i = TruncateToInt(pos);
        i = i > kTableSize - 1 ? Int4{} + (kTableSize - 1) : i;
        const Float4 frac = pos - ToFloat(i);
        const float* ta = a.table.data();
        const float* tb = b.table.data();
        const Float4 at = {ta[i[0]], ta[i[1]], tb[i[2]], tb[i[3]]};
        const Float4 next = {ta[i[0] + 1], ta[i[1] + 1], tb[i[2] + 1], tb[i[3] + 1]};
        return at + frac * (next - at);
    }

    float Phase() const { return phase; }
    float Scale() const { return scale; }
    const std::array<float, kTableSize + 1>& Table() const { return table; }

private:
    float scale = 162.97466f; // table entries per radian: 512 / pi
    float phase = 0.0f;
    float increment;
    std::array<float, kTableSize + 1> table;
};
} // namespace CZelReverb
