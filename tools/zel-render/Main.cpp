// zel-render: hosts the plug-in's VST3 bundle as a DAW does, to inspect it,
// render audio through it and compare renders, from scripts and tests.

#include "AudioFiles.h"
#include "CommandLine.h"
#include "Compare.h"
#include "HostedPlugin.h"
#include "InfoReport.h"
#include "PluginLocator.h"
#include "PathChecks.h"
#include "PluginSession.h"
#include "SignalGenerator.h"
#include "ToolError.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zelrender
{
namespace
{
Audio LoadInput(const Options& o)
{
    if (o.signal.isNotEmpty())
        return {GenerateSignal(o.signal, o.SampleRateForSignals()), o.SampleRateForSignals()};
    return ReadAudioAsStereo(o.inputPath);
}

// Lets an input file's output ring out: the tail given, or the one the
// plug-in reports for its settings. A generated signal has its own length.
void AppendTail(const Options& o, PluginSession& session, Audio& audio)
{
    if (o.inputPath.isEmpty())
        return;
    double seconds = 0.0;
    if (o.tailSeconds.has_value())
        seconds = *o.tailSeconds;
    else if (const double reported = session.ReportedTailSeconds(); reported > 0.0) // may be infinite
        seconds = std::min(reported, kMaxDefaultTailSeconds);
    const int frames = audio.buffer.getNumSamples();
    const auto tailFrames = std::llround(seconds * audio.sampleRate);
    if (frames + tailFrames > kMostFrames)
        throw ToolError("the input and its tail are longer than zel-render renders (" + std::to_string(kMostFrames)
                        + " frames)");
    const auto tail = static_cast<int>(tailFrames);
    audio.buffer.setSize(2, frames + tail, true, true);
    audio.buffer.clear(frames, tail);
}

// The bundle named, or the installed one; says which it took when it
// chose, since several folders may hold one.
juce::String PluginPath(const Options& o)
{
    if (o.pluginPath.isNotEmpty())
        return o.pluginPath;
    const juce::String path = FindInstalledBundle();
    std::fprintf(stderr, "zel-render: using %s\n", path.toRawUTF8());
    return path;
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
    HostedPlugin plugin(PluginPath(o));
    PrintIdentityAndLayouts(plugin);
    PluginSession session(plugin, o, o.SampleRateForSignals());
    session.FlushParameterEcho(); // show values as the plug-in holds them
    PrintProgramsAndParameters(plugin);
    PrintLatency(session.ReportedLatency());
    return 0;
}

// No output may land on an input or on the other output: a render would
// replace its own source, or lose one of its results.
void CheckNoFileTwice(const Options& o)
{
    const std::pair<const char*, juce::String> outputs[] = {{"--out", o.outputPath}, {"--save-state", o.saveStatePath}};
    const std::pair<const char*, juce::String> others[] = {
        {"--in", o.inputPath}, {"--load-state", o.loadStatePath}, {"--save-state", o.saveStatePath}};
    for (const auto& [option, path] : outputs)
        for (const auto& [otherOption, other] : others)
            if (path.isNotEmpty() && other.isNotEmpty() && juce::String(option) != otherOption && SameFile(path, other))
                throw ToolError(juce::String(option).toStdString() + " " + path.toStdString() + " is the file of "
                                + otherOption + ": give another name");
}

int Render(const Options& o)
{
    // Bad input fails before the plug-in is loaded.
    const OutputFormat format = OutputFormat::For(o.outputPath, o.bits);
    CheckNoFileTwice(o);
    Audio audio = LoadInput(o);
    if (o.tailSeconds.has_value() || o.inputPath.isEmpty())
        CheckScheduleFits(o.schedule,
                          audio.buffer.getNumSamples() + std::llround(o.tailSeconds.value_or(0.0) * audio.sampleRate));

    HostedPlugin plugin(PluginPath(o));
    {
        PluginSession session(plugin, o, audio.sampleRate);
        AppendTail(o, session, audio);
        CheckScheduleFits(o.schedule, audio.buffer.getNumSamples());
        Renderer(plugin, o.blockSize).Run(audio.buffer, audio.sampleRate, o.schedule);
        if (o.saveStatePath.isNotEmpty())
            session.SaveState(o.saveStatePath);
    }
    WriteAudio(o.outputPath, audio, format);
    return 0;
}

int Generate(const Options& o)
{
    const OutputFormat format = OutputFormat::For(o.outputPath, o.bits);
    WriteAudio(o.outputPath, {GenerateSignal(o.signal, o.SampleRateForSignals()), o.SampleRateForSignals()}, format);
    return 0;
}

int Run(const juce::StringArray& args)
{
    const Options o = ParseCommandLine(args);
    switch (o.mode)
    {
    case Mode::Help:
        std::fputs(kUsage, stdout);
        return static_cast<int>(args.isEmpty() ? ExitCode::Usage : ExitCode::Success);
    case Mode::Info: return Info(o);
    case Mode::Render: return Render(o);
    case Mode::Generate: return Generate(o);
    case Mode::Compare:
        return static_cast<int>(CompareAudioFiles(o.compareA, o.compareB, o.compareFrames, o.compareDelay)
                                    ? ExitCode::Success
                                    : ExitCode::Different);
    }
    return static_cast<int>(ExitCode::Usage);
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
        return static_cast<int>(e.code);
    }
}
