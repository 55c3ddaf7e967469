#pragma once

#include <juce_core/juce_core.h>

namespace zelrender
{
// Which frames a comparison looks at.
struct FrameSelection
{
    int firstFrame = 0;
    int endFrame = -1; // exclusive; -1: to the end
    // n > 0: only frames at an odd position within each block of n frames,
    // those a plug-in passes through untouched at high host rates.
    int oddFramesOfBlocks = 0;

    bool Contains(int frame) const;
};

// Compares two WAV files sample for sample, bit for bit, over the selected
// frames. Prints the verdict on stdout; returns true when the files match.
bool CompareWavFiles(const juce::String& pathA, const juce::String& pathB, const FrameSelection& frames);
} // namespace zelrender
