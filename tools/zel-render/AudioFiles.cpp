/*
 * Reads audio files into float buffers in memory and writes such buffers out again. Reading opens
 * the file through one shared format manager, tests what the header claims and only then
 * allocates, so the order of the checks matters. Writing runs inside a ReplaceFile callback, which
 * picks a float writer or a framework codec from the container and bits settled earlier from the
 * output's name. Failed checks leave as a ToolError.
 */
#include "AudioFiles.h"

#include "FloatWavWriter.h"
#include "PathChecks.h"
#include "ToolError.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace zelrender
{
namespace
{
// Being noreturn, it lets callers use a pointer or a size right after the check that calls it.
[[noreturn]] void Fail(const juce::String& path, const juce::String& why, ExitCode code)
{
    throw ToolError((path + ": " + why).toStdString(), code);
}

// The readers of this build: WAV and AIFF always, FLAC and Ogg Vorbis where
// the build links the system's codecs.
juce::AudioFormatManager& Readers()
{
    static juce::AudioFormatManager formats;
    // Registers only while the list is empty; doing it on a later call would add the same formats
    // again.
    if (formats.getNumKnownFormats() == 0)
        formats.registerBasicFormats();
    return formats;
}

// The framework's writers own their stream and finish the header only when
// they go, so they write into memory first.
bool WriteWithFramework(juce::OutputStream& out, const juce::String& path, const Audio& audio,
                        const OutputFormat& format)
{
    // Stays null for a Flac container in a build without FLAC, so this relies on OutputFormat::For
    // having refused the .flac name there.
    std::unique_ptr<juce::AudioFormat> codec;
    if (format.container == OutputFormat::Container::Wav)
        codec = std::make_unique<juce::WavAudioFormat>();
#if JUCE_USE_FLAC
    else
        codec = std::make_unique<juce::FlacAudioFormat>();
#endif
    // Declared outside the inner scope because it is complete only once the writer and its stream
    // are gone at the closing brace.
    juce::MemoryBlock bytes;
    {
        auto memory = std::make_unique<juce::MemoryOutputStream>(bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer(codec->createWriterFor(
            memory.get(), audio.sampleRate, static_cast<unsigned>(audio.buffer.getNumChannels()), format.bits, {}, 0));
        // The codec refuses a rate, channel count or bit depth it cannot hold by returning null;
        // memory still owns the stream then and frees it.
        if (writer == nullptr)
            Fail(path, "cannot be written in this format", ExitCode::Output);
        memory.release(); // the writer owns it now
        if (!writer->writeFromAudioSampleBuffer(audio.buffer, 0, audio.buffer.getNumSamples()))
            return false;
    }
    return out.write(bytes.getData(), bytes.getSize());
}
} // namespace

OutputFormat OutputFormat::For(const juce::String& path, std::optional<int> bits)
{
    const juce::String extension = juce::File::createFileWithoutCheckingPath(path).getFileExtension().toLowerCase();
    // Starts as a WAV container, so the .wav branch has only the bits to set.
    OutputFormat format;
    if (extension == ".flac")
    {
#if JUCE_USE_FLAC
        format.container = Container::Flac;
        format.bits = bits.value_or(24);
        if (format.bits == 32)
            throw ToolError("--bits 32 (float) only goes with a .wav output; FLAC holds 16 or 24 bits");
#else
        throw ToolError((path + ": this build writes no FLAC; write a .wav file").toStdString());
#endif
    }
    else if (extension == ".wav")
        format.bits = bits.value_or(32);
    else
        throw ToolError((path + ": the output's name must end in .wav"
#if JUCE_USE_FLAC
                         + juce::String(" or .flac")
#endif
                             )
                            .toStdString());
    return format;
}

juce::String ReadableFormats()
{
    // Cuts the framework's names at " file", so "WAV file" is listed as "WAV"; a name without it
    // stays whole.
    juce::StringArray names;
    for (int i = 0; i < Readers().getNumKnownFormats(); ++i)
        names.add(Readers().getKnownFormat(i)->getFormatName().upToFirstOccurrenceOf(" file", false, true));
    return names.joinIntoString(", ");
}

Audio ReadAudio(const juce::String& path)
{
    const juce::File file = InputFile(path);
    auto stream = file.createInputStream();
    if (stream == nullptr)
        Fail(path, "cannot be read", ExitCode::Input);

    // The formats are tried on the stream's content, so the file's extension need not match it.
    std::unique_ptr<juce::AudioFormatReader> reader(Readers().createReaderFor(std::move(stream)));
    if (reader == nullptr)
        Fail(path, "not an audio file of a format this build reads (" + ReadableFormats() + ")", ExitCode::Input);
    if (reader->numChannels < 1 || reader->lengthInSamples < 1 || reader->sampleRate <= 0.0)
        Fail(path, "file without audio", ExitCode::Input);
    // The limit of 268435456 frames also makes the later cast of the length to int lossless.
    if (reader->lengthInSamples > kMostFrames)
        Fail(path, "longer than zel-render renders (" + juce::String(kMostFrames) + " frames)", ExitCode::Input);
    // An uncompressed file holds every frame its header announces: a header
    // that promises more than the file's size is damaged (or made to make
    // the reader allocate gigabytes).
    const bool uncompressed = reader->getFormatName().startsWith("WAV") || reader->getFormatName().startsWith("AIFF");
    // Rounds the bits up to whole bytes: 24-bit stereo gives 2 * 3 = 6 bytes a frame, and 12 bits
    // would count as 2 bytes.
    const auto frameBytes = static_cast<juce::int64>(reader->numChannels) * ((reader->bitsPerSample + 7) / 8);
    // At 6 bytes a frame a 600-byte file can hold at most 100 frames, so a header announcing 101
    // fails. The jmax keeps the divisor above zero.
    if (uncompressed && reader->lengthInSamples > file.getSize() / juce::jmax<juce::int64>(1, frameBytes))
        Fail(path, "damaged: its header announces more audio than the file holds", ExitCode::Input);
    if (reader->sampleRate < kLowestRate || reader->sampleRate > kHighestRate)
        Fail(path,
             "sample rate " + juce::String(static_cast<juce::int64>(reader->sampleRate)) + " Hz; the plug-in runs at "
                 + juce::String(kLowestRate) + " to " + juce::String(kHighestRate) + " Hz",
             ExitCode::Input);

    Audio audio;
    audio.sampleRate = reader->sampleRate;
    audio.buffer.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    if (!reader->read(&audio.buffer, 0, audio.buffer.getNumSamples(), 0, true, true))
        Fail(path, "cannot be read", ExitCode::Input);
    return audio;
}

Audio ReadAudioAsStereo(const juce::String& path)
{
    Audio audio = ReadAudio(path);
    const int channels = audio.buffer.getNumChannels();
    if (channels > 2)
        Fail(path, juce::String(channels) + " channels; only mono and stereo are accepted", ExitCode::Input);
    if (channels == 1)
    {
        // The true keeps the samples already read while the second channel is added; without it
        // the copy below would have nothing valid to copy.
        audio.buffer.setSize(2, audio.buffer.getNumSamples(), true);
        audio.buffer.copyFrom(1, 0, audio.buffer, 0, 0, audio.buffer.getNumSamples());
    }
    return audio;
}

void WriteAudio(const juce::String& path, const Audio& audio, const OutputFormat& format)
{
    // The callback's bool hands a failed write back to ReplaceFile, while a refused format leaves
    // it as an exception.
    ReplaceFile(path, [&](juce::FileOutputStream& out) {
        if (format.container == OutputFormat::Container::Wav && format.bits == 32)
            return WriteFloatWav(out, audio.buffer, audio.sampleRate);
        return WriteWithFramework(out, path, audio, format);
    });
}
} // namespace zelrender
