#pragma once

#include "../ParamTables.h"

#include <juce_core/juce_core.h>

#include <functional>

// The host's state block: the "ZelROTARYPRESET" document holding every
// parameter's normalised value, in the framework's framing of XML in a
// memory block (magic, length, text, zero byte).
namespace StateDocument
{
// The whole block for the given normalised values in table order.
void Write(const float (&values)[NALU52param::kNumParams], juce::MemoryBlock& destination);

// Calls `apply(index, value)` for each "PARAM" of an acceptable block, in
// document order. A block that is too short, wrongly framed, unparsable or
// has another root applies nothing.
void Read(const void* data, int sizeInBytes, const std::function<void(int, float)>& apply);

// "ValueFloat": fixed point with exactly 20 decimals.
juce::String FormatValue(float value);
} // namespace StateDocument
