/*
 * Moves audio between WAV files and a float buffer that carries its sample rate. ReadWavAsStereo
 * builds on ReadWav, which rejects files without audio, so a result has at least one channel and
 * one frame. Failures surface as a ToolError that starts with the path as the user gave it.
 */
#include "WavFiles.h"

#include "ToolError.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace zelrender
{
namespace
{
[[noreturn]] void Fail(const juce::String& path, const juce::String& why)
{
    throw ToolError((path + ": " + why).toStdString());
}

juce::File ExistingFile(const juce::String& path)
{
    // Relative paths start at the working directory; getChildFile takes an absolute path as it is.
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    if (!file.existsAsFile())
        Fail(path, "no such file");
    return file;
}
} // namespace

Audio ReadWav(const juce::String& path)
{
    const juce::File file = ExistingFile(path);
    auto stream = file.createInputStream();
    if (stream == nullptr)
        Fail(path, "cannot be read");

    juce::WavAudioFormat wav;
    // The stream is handed over for good: the true makes JUCE delete it even when no reader can be
    // created.
    std::unique_ptr<juce::AudioFormatReader> reader(wav.createReaderFor(stream.release(), true));
    if (reader == nullptr)
        Fail(path, "not a WAV file");
    if (reader->numChannels < 1 || reader->lengthInSamples < 1 || reader->sampleRate <= 0.0)
        Fail(path, "WAV file without audio");
    // Must come before the cast to int below, since buffer sizes are ints.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        Fail(path, "WAV file too long");

    Audio audio;
    audio.sampleRate = reader->sampleRate;
    audio.buffer.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    if (!reader->read(&audio.buffer, 0, audio.buffer.getNumSamples(), 0, true, true))
        Fail(path, "cannot be read");
    return audio;
}

Audio ReadWavAsStereo(const juce::String& path)
{
    Audio audio = ReadWav(path);
    const int channels = audio.buffer.getNumChannels();
    if (channels > 2)
        Fail(path, juce::String(channels) + " channels; only mono and stereo are accepted");
    if (channels == 1)
    {
        // The true keeps the existing samples while the second channel is added; the copy below
        // needs them.
        audio.buffer.setSize(2, audio.buffer.getNumSamples(), true);
        audio.buffer.copyFrom(1, 0, audio.buffer, 0, 0, audio.buffer.getNumSamples());
    }
    return audio;
}

void WriteWav(const juce::String& path, const Audio& audio)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(path);
    // JUCE opens an existing file for appending, so without this the new data would follow the
    // old.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        Fail(path, "cannot be written");

    juce::WavAudioFormat wav;
    // The overload with a channel layout writes WAVE_FORMAT_EXTENSIBLE, which
    // readers expect of 32-bit float files.
    const auto layout = juce::AudioChannelSet::canonicalChannelSet(audio.buffer.getNumChannels());
    // The writer gets a plain pointer because JUCE leaves the stream with the caller when no
    // writer can be made; ownership passes only after the null check.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), audio.sampleRate, layout, 32, {}, 0));
    if (writer == nullptr)
        Fail(path, "cannot be written as a 32-bit float WAV");
    stream.release(); // the writer owns it now

    if (!writer->writeFromAudioSampleBuffer(audio.buffer, 0, audio.buffer.getNumSamples()))
        Fail(path, "write failed");
}
} // namespace zelrender
