#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace zelrender
{
// Writes 32-bit float WAV data with the format chunk and the fact chunk that
// readers expect of a file that is not integer PCM: WAVEFORMATEX with its
// extension size (0), and the frame count. The framework's writer gives mono
// and stereo floats the bare 16-byte chunk without a fact chunk, which
// readers warn about (sox: "wave header missing extended part of fmt
// chunk"); sox warns of the extensible layout too. Returns false when the
// stream fails.
bool WriteFloatWav(juce::FileOutputStream& out, const juce::AudioBuffer<float>& audio, double sampleRate);
} // namespace zelrender
