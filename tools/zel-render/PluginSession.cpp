#include "PluginSession.h"

#include "CommandLine.h"
#include "HostedPlugin.h"
#include "PathChecks.h"
#include "PluginStateValues.h"
#include "params/ParamTables.h"
#include "ToolError.h"
#include "control/BoundedFile.h"
#include "control/UserDataXml.h"

namespace zelrender
{
PluginSession::PluginSession(HostedPlugin& p, const Options& options, double rate)
    : plugin(p),
      sampleRate(rate),
      blockSize(options.blockSize)
{
    auto& instance = plugin.Instance();
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add(juce::AudioChannelSet::stereo());
    stereo.outputBuses.add(juce::AudioChannelSet::stereo());
    if (!instance.setBusesLayout(stereo))
        throw ToolError("the plug-in refuses stereo in, stereo out", ExitCode::Plugin);
    instance.setNonRealtime(true); // an offline bounce, as a DAW exports
    instance.prepareToPlay(sampleRate, blockSize);

    // A fresh instance starts on its first program; measurements of single
    // stages start from the table's defaults instead.
    if (options.defaults)
        for (int i = 0; i < NALU52param::kNumParams; ++i)
        {
            auto& parameter = plugin.TableParameter(i);
            parameter.setValueNotifyingHost(parameter.getDefaultValue());
        }
    if (options.loadStatePath.isNotEmpty())
        LoadState(options.loadStatePath);
    if (options.program.has_value())
        SelectProgram(*options.program);
    if (options.loadStatePath.isNotEmpty() || options.program.has_value())
        FlushParameterEcho();

    for (const auto& setting : options.settings)
        plugin.TableParameter(setting.index).setValueNotifyingHost(setting.Normalised());
}

double PluginSession::ReportedTailSeconds()
{
    // Values set from the command line reach the plug-in's processor with
    // the next block; an empty one hands them over without advancing audio.
    juce::AudioBuffer<float> empty(2, 0);
    juce::MidiBuffer midi;
    plugin.Instance().processBlock(empty, midi);
    return plugin.Instance().getTailLengthSeconds();
}

int PluginSession::ReportedLatency()
{
    // A VST3 host reads the latency before it activates the plug-in, which
    // works it out when activated; the notice of the change comes later
    // through the message loops. Prepared once more, the host reads the
    // settled value.
    auto& instance = plugin.Instance();
    instance.releaseResources();
    instance.prepareToPlay(sampleRate, blockSize);
    return instance.getLatencySamples();
}

PluginSession::~PluginSession()
{
    plugin.Instance().releaseResources();
}

void PluginSession::LoadState(const juce::String& path)
{
    // The plug-in takes no state larger than its own limit; what it cannot
    // read in a state it ignores, as it does from a host.
    const juce::File file = InputFile(path);
    juce::MemoryBlock state;
    if (!BoundedFile::Read(file, UserDataXml::kMaxDocumentBytes, state))
        throw ToolError((path + ": state file unreadable or larger than the plug-in reads ("
                         + juce::String(UserDataXml::kMaxDocumentBytes) + " bytes)")
                            .toStdString(),
                        ExitCode::Input);
    plugin.Instance().setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

void PluginSession::SelectProgram(int program)
{
    auto& instance = plugin.Instance();
    if (program >= instance.getNumPrograms())
        throw ToolError(("--program " + juce::String(program) + ": the plug-in has "
                         + juce::String(instance.getNumPrograms()) + " programs")
                            .toStdString());
    instance.setCurrentProgram(program);
}

// Values the plug-in sets itself (program recall, a restored state) reach
// the host side late or not at all, and a host-side change compared against
// a stale value would be dropped. An empty block hands the plug-in pending
// host-side changes without advancing audio; then the host's view is set to
// the plug-in's own values, read from its state, and handed over with a
// second empty block (the plug-in ignores values it already holds).
void PluginSession::FlushParameterEcho()
{
    juce::AudioBuffer<float> empty(2, 0);
    juce::MidiBuffer midi;
    auto& instance = plugin.Instance();
    instance.processBlock(empty, midi);

    juce::MemoryBlock state;
    instance.getStateInformation(state);
    const auto values = ReadPluginValues(state);
    if (!values)
        return;
    for (int i = 0; i < NALU52param::kNumParams; ++i)
    {
        auto& parameter = plugin.TableParameter(i);
        const float v = (*values)[static_cast<size_t>(i)];
        if (parameter.getValue() != v)
            parameter.setValue(v);
    }
    instance.processBlock(empty, midi);
}

void PluginSession::SaveState(const juce::String& path)
{
    juce::MemoryBlock state;
    plugin.Instance().getStateInformation(state);
    // Written through a stream so that an empty state still leaves a file.
    ReplaceFile(path, [&state](juce::FileOutputStream& out) { return out.write(state.getData(), state.getSize()); });
}
} // namespace zelrender
