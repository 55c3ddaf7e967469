/*
 * Drives the plug-in over a buffer in blocks of varying length. For each block Run first finds its
 * end, then hands over the changes due at its start, gathers its MIDI and processes it.
 */
#include "Renderer.h"

#include "HostedPlugin.h"
#include "ProgressBar.h"

#include <algorithm>

namespace zelrender
{
Renderer::Renderer(HostedPlugin& p, int block) : plugin(p), blockSize(block) {}

void Renderer::Run(juce::AudioBuffer<float>& audio, double sampleRate, const Schedule& schedule)
{
    const int64_t total = audio.getNumSamples();
    ProgressBar progress(total, sampleRate);

    for (int64_t start = 0; start < total;)
    {
        const int64_t end = NextBlockEnd(start, total, schedule.parameterChanges);
        ApplyChangesAt(start, schedule.parameterChanges);
        CollectMidi(start, end, schedule.midi);

        // Refers to the channel memory of audio without copying, so the plug-in's output replaces
        // the input there.
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), audio.getNumChannels(), static_cast<int>(start),
                                       static_cast<int>(end - start));
        plugin.Instance().processBlock(block, midiBuffer);

        start = end;
        progress.Update(start);
    }
}

// With blocks of 512 and a change at 700, the blocks are 0-512, 512-700 and 700-1212.
// ApplyChangesAt tests for equality and depends on these cuts; a change at or past total is not
// applied.
int64_t Renderer::NextBlockEnd(int64_t start, int64_t total, const std::vector<ParameterSetting>& changes) const
{
    int64_t end = std::min(total, start + blockSize);
    for (const auto& change : changes)
        if (change.sample > start && change.sample < end)
            end = change.sample;
    return end;
}

void Renderer::ApplyChangesAt(int64_t start, const std::vector<ParameterSetting>& changes)
{
    for (const auto& change : changes)
        if (change.sample == start)
            plugin.TableParameter(change.index).setValueNotifyingHost(change.Normalised());
}

void Renderer::CollectMidi(int64_t start, int64_t end, const std::vector<TimedMidi>& midi)
{
    // Also drops whatever the plug-in left in the buffer during the previous block.
    midiBuffer.clear();
    for (const auto& event : midi)
        if (event.sample >= start && event.sample < end)
            midiBuffer.addEvent(event.message, static_cast<int>(event.sample - start));
}
} // namespace zelrender
