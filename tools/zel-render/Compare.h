#pragma once

#include <juce_core/juce_core.h>

namespace zelrender
{
// Which frames a comparison looks at.
struct FrameSelection
{
    int firstFrame = 0;
    int endFrame = -1; // exclusive; -1: to the end

    bool Contains(int frame) const;
};

// Compares two audio files sample for sample, bit for bit, over the selected
// frames of b, each with a's frame `delay` earlier (silence before a's first
// frame): a plug-in with latency gives its input back that much later.
// Prints the verdict on stdout; returns true when the files match.
bool CompareAudioFiles(const juce::String& pathA, const juce::String& pathB, const FrameSelection& frames, int delay);
} // namespace zelrender
