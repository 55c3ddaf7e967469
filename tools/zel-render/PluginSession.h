#pragma once

#include <juce_core/juce_core.h>

namespace zelrender
{
class HostedPlugin;
struct Options;

// The plug-in between prepareToPlay and releaseResources, with the setup of
// the command line applied in the order a DAW restores a project: state,
// program, then individual parameter values.
class PluginSession
{
public:
    PluginSession(HostedPlugin& plugin, const Options& options, double sampleRate);
    ~PluginSession();

    void SaveState(const juce::String& path);
    void FlushParameterEcho();
    // How long the output rings on after the input ends, at the settings
    // made; may be infinite.
    double ReportedTailSeconds();
    // The latency in frames the plug-in reports at the session's rate.
    int ReportedLatency();

private:
    void LoadState(const juce::String& path);
    void SelectProgram(int program);

    HostedPlugin& plugin;
    const double sampleRate;
    const int blockSize;
};
} // namespace zelrender
