#pragma once

#include <juce_core/juce_core.h>

// The physical value shown after a slider's number while it is moved,
// e.g. " (0.77 Hz)" for Horn Slow at 64. `index` is the parameter's table
// index, `v` its normalised value.
juce::String ValueSuffix(int index, float v);

// The value as the edit window's box shows it while the slider moves: the
// integer value and its physical quantity, e.g. "64 (0.77 Hz)" for Horn Slow.
juce::String ValueText(int index, float v);
