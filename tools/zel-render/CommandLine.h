#pragma once

#include "Compare.h"
#include "Renderer.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace zelrender
{
enum class Mode
{
    Help,
    Info,
    Render,
    Generate,
    Compare
};

struct Options
{
    Mode mode = Mode::Help;

    juce::String pluginPath; // empty: the bundle installed in a standard folder
    juce::String inputPath;
    juce::String signal;
    std::optional<double> rate;
    int blockSize = 512;
    juce::String outputPath;
    // Silence appended to an input file: given, none (--no-tail), or
    // without either the plug-in's own tail, within kMaxDefaultTailSeconds.
    std::optional<double> tailSeconds;
    std::optional<int> bits;

    // Settings made before rendering: the defaults, a state load, a program,
    // then single parameters.
    bool defaults = false;
    std::optional<int> program;
    std::vector<ParameterSetting> settings;
    Schedule schedule;
    juce::String loadStatePath;
    juce::String saveStatePath;

    juce::String compareA;
    juce::String compareB;
    FrameSelection compareFrames;
    // Frames by which the second file lags the first.
    int compareDelay = 0;

    double SampleRateForSignals() const { return rate.value_or(44100.0); }
};

// Reads and checks the arguments (without the program name). Throws
// ToolError with a message that names the bad argument.
Options ParseCommandLine(const juce::StringArray& args);

extern const char* const kUsage;

// A reverb set to ring for ever would render for ever.
constexpr double kMaxDefaultTailSeconds = 30.0;
} // namespace zelrender
