#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace zelrender
{
// Builds a stereo test signal from a description such as "sine:440:2:0.5",
// "impulse:1", "noise:3", "silence:1" or "chord:4" (an organ-like chord).
// Both channels carry the same signal.
juce::AudioBuffer<float> GenerateSignal(const juce::String& description, double sampleRate);
} // namespace zelrender
