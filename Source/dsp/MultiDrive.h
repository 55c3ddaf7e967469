#pragma once

#include "EnvelopeFollower.h"
#include "ResonantLowpass.h"

#include <algorithm>
#include <cmath>

// Tube-style drive in front of the rotary model: feedback from its own last
// output, an envelope that lowers an extra gain as the signal gets louder, a
// soft saturating curve and a resonant low-pass that closes as Drive rises.
// Passes its input through unchanged while Drive is 0.
class CMultiDrive
{
public:
    explicit CMultiDrive(float sampleRate);

    float Process(float x)
    {
        if (!enabled)
            return x;
        // At Tube Feedback 0 the last output would only add a zero, so it is
        // left out: the next frame's input then need not wait for this
        // frame's output.
        float u = x;
        if (feedbackGain != 0.0f)
            u = x + lastOut * feedbackGain;
        const float env = follower.Process(std::fabs(u * sensitivity) + 1e-8f);
        // Quiet passages are lifted up to the ceiling, loud ones never cut below 1.
        const float k = std::max(1.0f, ceiling - env);
        const float s = Saturate((u * k) * preGain);
        // outGain acts twice: in front of the filter and behind it.
        const float out = filter.Process(s * outGain) * outGain;
        lastOut = out;
        return out;
    }

    // The step from 0.97 to 1.0 just above |o| = 1 is part of the tube character.
    static float Saturate(float o)
    {
        if (o > 1.0f)
            return 1.0f;
        if (o <= -1.0f)
            return -1.0f;
        return o * (1.97f - std::fabs(o));
    }

    // Forgets the envelope, the feedback memory and the filter's state.
    void Reset()
    {
        follower.Reset();
        lastOut = 0.0f;
        filter.Reset();
    }

    void SetDrive(float b);
    void SetFeedback(float b);

    bool Enabled() const { return enabled; }
    float PreGain() const { return preGain; }
    float OutGain() const { return outGain; }
    float LastOut() const { return lastOut; }
    float FeedbackGain() const { return feedbackGain; }
    float Ceiling() const { return ceiling; }
    float Sensitivity() const { return sensitivity; }
    const CEnvelopeFollower& Follower() const { return follower; }
    const CResonantLowpass& Filter() const { return filter; }

private:
    float rateScale;
    bool enabled = false;
    float preGain = 0.75f;
    float outGain = 0.9f;
    float lastOut = 0.0f;
    float feedbackGain = 0.0f;
    float ceiling = 1.0f;
    float sensitivity = 0.0f;
    CEnvelopeFollower follower;
    CResonantLowpass filter;
};
