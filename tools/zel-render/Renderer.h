#pragma once

#include "ParameterSetting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace zelrender
{
class HostedPlugin;

struct TimedMidi
{
    int64_t sample = 0;
    juce::MidiMessage message;
};

// Everything that happens at a sample position during a render.
struct Schedule
{
    std::vector<ParameterSetting> parameterChanges; // sample = where it lands
    std::vector<TimedMidi> midi;
};

// Runs the audio through the prepared plug-in in place, block by block. A
// block ends early where a parameter change is due, so that the change,
// handed over before the next block, lands on its exact frame. MIDI events
// travel in the block that contains them, at their offset in it.
class Renderer
{
public:
    Renderer(HostedPlugin& plugin, int blockSize);

    void Run(juce::AudioBuffer<float>& audio, double sampleRate, const Schedule& schedule);

private:
    int64_t NextBlockEnd(int64_t start, int64_t total, const std::vector<ParameterSetting>& changes) const;
    void ApplyChangesAt(int64_t start, const std::vector<ParameterSetting>& changes);
    void CollectMidi(int64_t start, int64_t end, const std::vector<TimedMidi>& midi);

    HostedPlugin& plugin;
    const int blockSize;
    juce::MidiBuffer midiBuffer;
};
} // namespace zelrender
