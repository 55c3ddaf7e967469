#pragma once

#include "AudioChecks.h"
#include "PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

// Shared parts of the fuzz targets: the framework, a data folder of this
// process's own, and the checks every block's output must pass.
namespace ZelFuzz
{
// Ends the run on a broken promise; libFuzzer keeps the input that did it.
[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "zel fuzz check failed: %s\n", what);
    std::abort();
}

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
