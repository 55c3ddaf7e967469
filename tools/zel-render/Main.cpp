// zel-render: hosts the plug-in's VST3 bundle as a DAW does, to inspect it,
// render audio through it and compare renders, from scripts and tests.

#include "CommandLine.h"
#include "Compare.h"
#include "HostedPlugin.h"
#include "InfoReport.h"
#include "PluginSession.h"
#include "SignalGenerator.h"
#include "ToolError.h"
#include "WavFiles.h"

#include <juce_events/juce_events.h>

#include <cstdio>

namespace zelrender
{
namespace
{
Audio LoadInput(const Options& o)
{
    if (o.signal.isNotEmpty())
        return {GenerateSignal(o.signal, o.SampleRateForSignals()), o.SampleRateForSignals()};

    Audio audio = ReadWavAsStereo(o.inputPath);
    const int frames = audio.buffer.getNumSamples();
    const auto tail = static_cast<int>(std::llround(o.tailSeconds * audio.sampleRate));
    audio.buffer.setSize(2, frames + tail, true, true);
    audio.buffer.clear(frames, tail);
    return audio;
}

void CheckScheduleFits(const Schedule& schedule, int64_t numFrames)
{
    const auto check = [numFrames](int64_t sample, const char* what) {
        if (sample >= numFrames)
            throw ToolError((juce::String(what) + " at sample " + juce::String(sample)
                             + " lies beyond the end of the render (" + juce::String(numFrames) + " frames)")
                                .toStdString());
    };
    for (const auto& change : schedule.parameterChanges)
        check(change.sample, "--set-at");
    for (const auto& event : schedule.midi)
        check(event.sample, "MIDI event");
}

int Info(const Options& o)
{
    HostedPlugin plugin(o.pluginPath);
    PrintIdentityAndLayouts(plugin);
    PluginSession session(plugin, o, o.SampleRateForSignals());
    session.FlushParameterEcho(); // show values as the plug-in holds them
    PrintProgramsAndParameters(plugin);
    PrintLatency(session.ReportedLatency());
    return 0;
}

int Render(const Options& o)
{
    // Bad input fails before the plug-in is loaded.
    Audio audio = LoadInput(o);
    CheckScheduleFits(o.schedule, audio.buffer.getNumSamples());

    HostedPlugin plugin(o.pluginPath);
    {
        PluginSession session(plugin, o, audio.sampleRate);
        Renderer(plugin, o.blockSize).Run(audio.buffer, audio.sampleRate, o.schedule);
        if (o.saveStatePath.isNotEmpty())
            session.SaveState(o.saveStatePath);
    }
    WriteWav(o.outputPath, audio);
    return 0;
}

int Generate(const Options& o)
{
    WriteWav(o.outputPath, {GenerateSignal(o.signal, o.SampleRateForSignals()), o.SampleRateForSignals()});
    return 0;
}

int Run(const juce::StringArray& args)
{
    const Options o = ParseCommandLine(args);
    switch (o.mode)
    {
    case Mode::Help: std::fputs(kUsage, stdout); return args.isEmpty() ? 2 : 0;
    case Mode::Info: return Info(o);
    case Mode::Render: return Render(o);
    case Mode::Generate: return Generate(o);
    case Mode::Compare: return CompareWavFiles(o.compareA, o.compareB, o.compareFrames, o.compareDelay) ? 0 : 1;
    }
    return 2;
}
} // namespace
} // namespace zelrender

int main(int argc, char* argv[])
{
    // Hosting a VST3 needs a message manager; everything runs on this thread.
    juce::ScopedJuceInitialiser_GUI framework;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    try
    {
        return zelrender::Run(args);
    }
    catch (const zelrender::ToolError& e)
    {
        std::fprintf(stderr, "zel-render: error: %s\n", e.what());
        return 1;
    }
}
