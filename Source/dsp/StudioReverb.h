#pragma once

#include "ReverbDelay.h"
#include "ReverbFilter.h"
#include "ReverbLfo.h"
#include "TankDelay.h"

#include <array>

namespace CZelReverb
{
// Stereo room reverb added behind the rotary model: a band-limited,
// pre-delayed and diffused mono input feeds a ring of four damped segments;
// the left output is taken from segment 1, the right from segment 3.
class CStudioReverb
{
public:
    float sampleRate;
    float quarterRate;
    float level = 0.0625f;
    float decay = 0.734f;
    CReverbLfo lfoA;
    CReverbLfo lfoB;
    CReverbDelay preDelay;
    std::array<CReverbDelay, 4> diffusers;
    std::array<CReverbDelay, 8> tankAllpasses;
    std::array<CTankDelay, 4> tankDelays;
    std::array<CDamper, 4> dampers;
    CReverbFilter highPass;
    CReverbFilter lowPass;

    explicit CStudioReverb(float sampleRate);

    void Process(float& left, float& right)
    {
        const float x = left + right;
        const float h = highPass.HighPass(x);
        const float l = lowPass.LowPass(h);
        float din = preDelay.Delay(l);
        for (auto& d : diffusers)
            din = d.Allpass(din);

        lfoA.Step();
        lfoB.Step();
        const float mA1 = lfoA.Tap1();
        const float mA2 = lfoA.Tap2();
        const float mB1 = lfoB.Tap1();
        const float mB2 = lfoB.Tap2();

        // D4 is read before segment 4 writes it, D1 to D3 just after their
        // own segment wrote them.
        const float y1 = Segment(0, mA1, din);
        Segment(1, mA2, din);
        const float y3 = Segment(2, mB1, din);
        Segment(3, mB2, din);

        left = y1 * level + left;
        right = y3 * level + right;
    }

    void Clear();

    void SetLevel(float b);
    void SetDecay(float b);
    void SetDamp(float b);
    void SetDiffusion(float b);
    void SetPreDelay(float b);
    void setSize(float b);
    void SetHighShelf(float b);
    void SetLowShelf(float b);

private:
    // Segment s reads the line of segment s - 1 (segment 1 reads D4) and
    // writes its own line.
    float Segment(int s, float m, float din)
    {
        const float r = tankDelays[(s + 3) & 3].Read(m);
        float v = r * decay + din;
        v = tankAllpasses[2 * s].Allpass(v);
        v = tankAllpasses[2 * s + 1].Allpass(v);
        const float y = dampers[s].Step(v);
        tankDelays[s].Write(y);
        return y;
    }

    // Filter coefficient for a corner given in units of a quarter of the
    // sample rate.
    float CornerCoefficient(float corner, const CReverbFilter& f) const
    {
        return ((corner * quarterRate) * f.invRate) * 4.0f;
    }
};
} // namespace CZelReverb
