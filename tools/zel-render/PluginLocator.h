#pragma once

#include <juce_core/juce_core.h>

namespace zelrender
{
// The folders a VST3 host searches on this platform, in the order a user's
// own install comes before the system's.
juce::Array<juce::File> StandardVst3Folders();

// The first ZelRotary.vst3 in the standard folders; throws ToolError naming
// the folders searched when there is none.
juce::String FindInstalledBundle();
} // namespace zelrender
