#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zelrender
{
// A VST3 bundle loaded as a DAW loads it, checked against our parameter
// table so that ids given on the command line reach the right parameter.
// Must live on the message thread.
class HostedPlugin
{
public:
    explicit HostedPlugin(const juce::String& bundlePath);
    ~HostedPlugin();

    juce::AudioPluginInstance& Instance() { return *instance; }
    const juce::PluginDescription& Description() const { return description; }

    // The host-side parameter of a table row; the table index is the
    // parameter's index in the plug-in.
    juce::AudioProcessorParameter& TableParameter(int tableIndex);

    // Index of a host-side parameter in the table, or -1 for the ones the
    // plug-in framework adds (host bypass, program, MIDI controllers).
    static int TableIndexOf(const juce::AudioProcessorParameter& parameter);

private:
    void CheckParameterNames() const;

    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace zelrender
