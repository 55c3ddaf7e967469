#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace zelrender
{
struct Audio
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
};

// Reads a WAV file with its own channel count.
Audio ReadWav(const juce::String& path);

// Reads a mono or stereo WAV file as stereo; mono is copied to both channels.
Audio ReadWavAsStereo(const juce::String& path);

// Writes 32-bit float samples.
void WriteWav(const juce::String& path, const Audio& audio);
} // namespace zelrender
