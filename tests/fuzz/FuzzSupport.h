#pragma once

#include "AudioChecks.h"
#include "FuzzInputs.h"
#include "ControlTestSupport.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <memory>

// Shared parts of the fuzz targets: the framework, a data folder of this
// process's own, and the checks every block's output must pass.
namespace ZelFuzz
{
// The folder the processors of this process read their user files from.
inline const juce::File& DataFolder()
{
    static const juce::File folder = [] {
        auto f = juce::File::createTempFile("zel-fuzz-data");
        f.createDirectory();
        return f;
    }();
    return folder;
}

// The framework as a host has it, and one processor made and dropped so
// that process-wide singletons exist before the first input is measured
// for leaks.
inline void Initialise()
{
    // Never destroyed: at exit the framework's own statics may already be gone.
    static auto* framework = new juce::ScopedJuceInitialiser_GUI;
    (void)framework;
    ZelRotaryAudioProcessor warmUp(DataFolder().getFullPathName() + "/");
}

inline std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor()
{
    return std::make_unique<ZelRotaryAudioProcessor>(DataFolder().getFullPathName() + "/");
}

inline void WriteUserFile(const char* name, const void* data, size_t size)
{
    DataFolder().getChildFile(name).replaceWithData(data, size);
}

// One block of busy input inside -1..1 with the given MIDI; every output
// sample must be finite and inside -1..1, and no MIDI may come back.
inline void RunBlock(ZelRotaryAudioProcessor& p, int numSamples, juce::MidiBuffer& midi, int64_t& position)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    AudioChecks::FillInput(buffer, position);
    position += numSamples;
    p.processBlock(buffer, midi);
    if (AudioChecks::CountBadSamples(buffer) != 0)
        Fail("output sample not finite or outside -1..1");
    if (!midi.isEmpty())
        Fail("MIDI left in the buffer");
}

// "Settings.xml" with program changes on and the given sustain pedal mode.
inline void WriteMidiSettings(int pedalMode)
{
    const auto settings =
        juce::String("<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/><SETTING ID=\"glb_c64\" Value=\"")
        + juce::String(pedalMode) + "\"/></KX7SETTINGS>";
    WriteUserFile(Settings::kFileName, settings.toRawUTF8(), settings.getNumBytesAsUTF8());
}

// Plays MIDI from fuzz bytes: events of 1 to 8 raw bytes (the low three
// bits of a head byte) at any sample position (the other five), with 0xFF
// closing a block; a last block plays what is left.
inline void PlayMidi(ZelRotaryAudioProcessor& p, const uint8_t* data, size_t size, int blockSize, int64_t& position)
{
    juce::MidiBuffer midi;
    for (size_t at = 0; at < size;)
    {
        const uint8_t head = data[at++];
        if (head == 0xFF)
        {
            RunBlock(p, blockSize, midi, position);
            continue;
        }
        const size_t length = std::min<size_t>(1 + head % 8, size - at);
        if (length > 0)
            midi.addEvent(data + at, static_cast<int>(length), head / 8);
        at += length;
    }
    RunBlock(p, blockSize, midi, position);
}

// Sends every controller at its bottom, middle and top, the sustain pedal
// and program changes through one block, then a plain block, so that what a
// user file configures is exercised.
inline void ExerciseMidiAndAudio(ZelRotaryAudioProcessor& p)
{
    p.prepareToPlay(44100.0, 512);
    juce::MidiBuffer midi;
    for (int controller = 0; controller < 128; ++controller)
        for (int value : {0, 64, 127})
        {
            const juce::uint8 cc[] = {static_cast<juce::uint8>(0xB0 | (controller % 16)),
                                      static_cast<juce::uint8>(controller), static_cast<juce::uint8>(value)};
            midi.addEvent(cc, 3, 0);
        }
    const juce::uint8 program[] = {0xC2, 1};
    midi.addEvent(program, 2, 0);
    int64_t position = 0;
    RunBlock(p, 512, midi, position);
    RunBlock(p, 512, midi, position);
}
} // namespace ZelFuzz
