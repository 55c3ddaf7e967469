#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace zelrender
{
// Writes 32-bit float WAV data with the extensible format chunk and the fact
// chunk that readers expect of a file that is not plain PCM. The framework's
// writer gives mono and stereo floats the bare 16-byte chunk, which some
// readers warn about. Returns false when the stream fails.
bool WriteFloatWav(juce::FileOutputStream& out, const juce::AudioBuffer<float>& audio, double sampleRate);
} // namespace zelrender
