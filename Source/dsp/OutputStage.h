#pragma once

// Last stage of the chain: smoothed volume, halving and a soft limiter that
// keeps every finite input inside -1..1.
class COutputStage
{
public:
    COutputStage() = default;

    // The volume for the next frame, smoothed by a one-pole over about 100
    // frames so that volume moves never click. The offset keeps the state out
    // of denormals at Volume 0, at the cost of settling 0.000099 above the
    // target. It needs no audio, so the caller runs it where its recursion
    // overlaps other work.
    float NextGain()
    {
        smoothedGain = (smoothedGain + 1e-6f) * 0.99f + targetGain * 0.0099999905f;
        return smoothedGain;
    }

    // Applies each frame's gain, halves and limits, in place.
    static void Limit(float* __restrict left, float* __restrict right, const float* __restrict gain, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            left[j] = Limit(gain[j], left[j]);
            right[j] = Limit(gain[j], right[j]);
        }
    }

    // Equal-power volume law: 0 at b = 0, 1 at b = 1.
    void SetVolume(float b);

    // The stage keeps no memory of the signal: the smoothing follows the
    // volume setting, not the audio, and runs on.
    void Reset() {}

    float TargetGain() const { return targetGain; }
    float SmoothedGain() const { return smoothedGain; }

private:
    static float Limit(float gain, float x)
    {
        float c = (gain * x) * 0.5f;
        // Written as selects, which the compiler turns into vector min and max.
        c = c > 1.0f ? 1.0f : c;
        c = c < -1.0f ? -1.0f : c;
        // Cubic with slope 0 at +-1, where it reaches exactly +-1.
        return 1.5f * c - 0.5f * (c * c * c);
    }

    float targetGain = 0.49999997f; // Volume b = 0.5 until the parameter pass sets it
    float smoothedGain = 0.0f;      // starts silent so a fresh core fades in
};
