#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace zelrender
{
// The host rates the plug-in is made for: a generated signal's --rate and an
// input file's rate lie within them.
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 384000;
// The longest render, input and tail together (about 93 minutes at 48 kHz):
// it is held in memory whole, 8 bytes a frame, so a file's header cannot
// make the tool ask for more than 2 GiB.
constexpr int kMostFrames = 1 << 28;

struct Audio
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
};

// How an output file is written: the container follows the file name's
// extension, the sample format --bits.
struct OutputFormat
{
    enum class Container
    {
        Wav,
        Flac
    };
    Container container = Container::Wav;
    int bits = 32; // 32 is float; 16 and 24 are integers

    // Checks the name and the bits before anything is rendered. Without
    // --bits a WAV file is float and a FLAC file 24-bit.
    static OutputFormat For(const juce::String& path, std::optional<int> bits);
};

// The formats this build reads, for messages and --help.
juce::String ReadableFormats();

// Reads an audio file of any readable format with its own channel count.
Audio ReadAudio(const juce::String& path);

// Reads a mono or stereo file as stereo; mono is copied to both channels.
Audio ReadAudioAsStereo(const juce::String& path);

void WriteAudio(const juce::String& path, const Audio& audio, const OutputFormat& format);
} // namespace zelrender
