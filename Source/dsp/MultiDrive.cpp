#include "MultiDrive.h"

CMultiDrive::CMultiDrive(float sampleRate)
    : rateScale(44100.0f / sampleRate),
      follower(sampleRate),
      filter(1.0f, 0.0f, rateScale)
{
}

void CMultiDrive::SetDrive(float b)
{
    const float d = b * b;
    preGain = 0.75f + 5.5f * d;
    outGain = 0.9f - 0.45f * b;
    filter.SetCoefficients(1.0f - 0.4f * b, 0.6f * b, rateScale);
    ceiling = std::min(2.5f, 1.0f + 2.4f * b);
    sensitivity = std::min(10.0f, 28.0f * b);
    enabled = b != 0.0f;
    // Switching off forgets the envelope and the feedback memory; the filter
    // keeps its state for the next time the stage runs.
    if (b == 0.0f)
    {
        follower.Reset();
        lastOut = 0.0f;
    }
}

void CMultiDrive::SetFeedback(float b)
{
    feedbackGain = 0.5f * b;
}
