#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>

// Helpers for tests that drive the processor as a host does and check what
// comes back.
namespace AudioChecks
{
// Fills both channels with a busy signal inside -1..1: two tones with a
// little deterministic noise, starting at host frame `position`.
inline void FillInput(juce::AudioBuffer<float>& buffer, int64_t position)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto t = static_cast<float>((position + i) % 441000);
        const auto noise = static_cast<float>(((position + i) * 1103515245 + 12345) >> 16 & 0xFFFF) / 65536.0f - 0.5f;
        buffer.setSample(0, i, 0.6f * std::sin(0.0627f * t) + 0.2f * noise);
        buffer.setSample(1, i, 0.5f * std::sin(0.0091f * t + 1.0f) - 0.2f * noise);
    }
}

// The number of samples that are not finite or lie outside -1..1.
inline int CountBadSamples(const juce::AudioBuffer<float>& buffer)
{
    int bad = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = buffer.getSample(ch, i);
            if (!(std::isfinite(x) && std::fabs(x) <= 1.0f))
                ++bad;
        }
    return bad;
}

// The largest |sample| of the buffer.
inline float Peak(const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max(peak, buffer.getMagnitude(ch, 0, buffer.getNumSamples()));
    return peak;
}
} // namespace AudioChecks
