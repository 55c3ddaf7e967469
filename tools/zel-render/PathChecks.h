#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zelrender
{
// Paths named on the command line, taken as the system takes them (links
// followed, ".." after them). An input is read only when it is a regular
// file: a FIFO would hold the run forever and a device never ends. An output
// goes only where nothing is or over a regular file, through any links to
// their end: a folder, a device or a link loop of that name is refused.
juce::File InputFile(const juce::String& path);  // ToolError, ExitCode::Input
juce::File OutputFile(const juce::String& path); // ToolError, ExitCode::Output

// Whether the two paths name one file: an existing one under either name
// (a link, a hard link, "./"), or the same place for one not yet there.
bool SameFile(const juce::String& a, const juce::String& b);

// Writes `path` through `write` into a new file beside it, which then takes
// the path's place: a failed write leaves what was there before, and no
// part of a file. `write` returns false on a failed write.
void ReplaceFile(const juce::String& path, const std::function<bool(juce::FileOutputStream&)>& write);
} // namespace zelrender
