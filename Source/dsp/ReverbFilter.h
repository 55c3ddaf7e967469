#pragma once

namespace CZelReverb
{
// State-variable filter section with damping 1, used either for its
// high-pass or for its low-pass output.
class CReverbFilter
{
public:
    float invRate;
    float g = 0.0f;
    float low = 0.0f;
    float band = 0.0f;

    explicit CReverbFilter(float sampleRate) : invRate(1.0f / sampleRate) {}

    float HighPass(float x) { return Step(x); }

    float LowPass(float x)
    {
        Step(x);
        return low;
    }

    void Clear()
    {
        low = 0.0f;
        band = 0.0f;
    }

private:
    float Step(float x)
    {
        low = g * band + low;
        const float high = x - low - band;
        band = g * high + band;
        return high;
    }
};

// One-pole low-pass that damps the highs of each ring segment,
// state = v x pass + state x damp. The reverb runs its four dampers together
// in the lanes of one vector.
class CDamper
{
public:
    float state = 0.0f;
    float damp = 0.475f;
    float pass = 0.525f;
};
} // namespace CZelReverb
