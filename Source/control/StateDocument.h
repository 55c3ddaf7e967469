#pragma once

#include "params/ParamTables.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// The host's state block: the "ZelROTARYPRESET" document holding every
// parameter's normalised value, in the framework's framing of XML in a
// memory block (magic, length, text, zero byte).
namespace StateDocument
{
// The whole block for the given normalised values in table order. An
// editor size other than 100 % follows the values as an element of its own,
// which readers that know only "PARAM" pass over; at 100 % the block is the
// values alone.
void Write(const float (&values)[NALU52param::kNumParams], int editorSizePercent, juce::MemoryBlock& destination);

// Calls `apply(index, value)` for each "PARAM" of an acceptable block, in
// document order, and returns the editor size it names (100 when it names
// none or an invalid one). A value that is not a finite number is applied
// as 0; one outside 0..1 is not applied. A block that is too short, larger
// than UserDataXml::kMaxDocumentBytes, wrongly framed, unparsable or has
// another root applies nothing and returns no size.
std::optional<int> Read(const void* data, int sizeInBytes, const std::function<void(int, float)>& apply);

// "ValueFloat": fixed point with exactly 20 decimals.
juce::String FormatValue(float value);
} // namespace StateDocument
