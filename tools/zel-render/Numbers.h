#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zelrender
{
// Strict readers for command-line numbers: the whole text must be the
// number, without blanks, and it must be finite. `what` names the value in
// the error message.
int64_t ParseInteger(const juce::String& text, const juce::String& what);
double ParseNumber(const juce::String& text, const juce::String& what);

// Splits "a:b:c" into its fields, keeping empty ones so that "a::c" is
// reported as a bad number instead of silently shifting the fields.
juce::StringArray SplitFields(const juce::String& text, const char* separator);
} // namespace zelrender
