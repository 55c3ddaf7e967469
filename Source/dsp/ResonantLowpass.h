#pragma once

#include "Lanes.h"

// One step of the filter below, for a single filter (float) or for four side
// by side (Float4). The offset keeps both states out of the denormal range on
// silence.
template <typename T>
T ResonantLowpassStep(T x, T f, T fb, T& buf0, T& buf1)
{
    const T xo = x + 1e-8f;
    buf0 = buf0 + f * ((xo - buf0) + fb * (buf0 - buf1));
    buf1 = buf1 + f * (buf0 - buf1);
    return buf1;
}

// Two one-pole low-passes in series with resonance fed back from their
// difference. Every instance is specified by (k, q) as at 44100 Hz; the owner
// passes rateScale (44100 / working rate) so one description fits both rates.
class CResonantLowpass
{
public:
    float f = 0.0f;
    float fb = 0.0f;
    float buf0 = 0.0f;
    float buf1 = 0.0f;

    CResonantLowpass() = default;
    CResonantLowpass(float k, float q, float rateScale) { SetCoefficients(k, q, rateScale); }

    void SetCoefficients(float k, float q, float rateScale)
    {
        f = k * rateScale;
        if (f < 0.0001f)
            f = 0.0001f;
        if (f > 0.9999f)
            f = 0.9999f;
        fb = q / (1.0f - f) + q;
    }

    float Process(float x) { return ResonantLowpassStep(x, f, fb, buf0, buf1); }

    void Reset()
    {
        buf0 = 0.0f;
        buf1 = 0.0f;
    }
};

// Four resonant low-passes side by side, one per lane of a vector: each lane
// computes exactly what a CResonantLowpass with its coefficients computes,
// for a quarter of the instructions.
class CResonantLowpass4
{
public:
    using Lanes = Float4;

    Lanes f = {};
    Lanes fb = {};
    Lanes buf0 = {};
    Lanes buf1 = {};

    void SetCoefficients(int lane, float k, float q, float rateScale)
    {
        const CResonantLowpass one(k, q, rateScale);
        f[lane] = one.f;
        fb[lane] = one.fb;
    }

    Lanes Process(Lanes x) { return ResonantLowpassStep(x, f, fb, buf0, buf1); }

    void Reset()
    {
        buf0 = Lanes{};
        buf1 = Lanes{};
    }

    void Reset(int lane)
    {
        buf0[lane] = 0.0f;
        buf1[lane] = 0.0f;
    }

    // One lane as a stand-alone filter, coefficients and state.
    CResonantLowpass Lane(int lane) const
    {
        CResonantLowpass one;
        one.f = f[lane];
        one.fb = fb[lane];
        one.buf0 = buf0[lane];
        one.buf1 = buf1[lane];
        return one;
    }
};
