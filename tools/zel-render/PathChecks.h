#pragma once

#include <juce_core/juce_core.h>

namespace zelrender
{
// Paths named on the command line. An input is read only when it is a
// regular file: a FIFO would hold the run forever and a device never ends.
// An output goes only where nothing is or over a regular file, through a
// link to its target: a folder or a device of that name is never replaced.
juce::File InputFile(const juce::String& path);  // ToolError, ExitCode::Input
juce::File OutputFile(const juce::String& path); // ToolError, ExitCode::Output
} // namespace zelrender
