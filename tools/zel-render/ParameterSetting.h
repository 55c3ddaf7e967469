#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace zelrender
{
// One parameter value in the table's own counting: integer 0..maxValue of
// the row, handed to the plug-in as the normalised value n / maxValue.
struct ParameterSetting
{
    int index = 0;
    int value = 0;
    int64_t sample = 0; // where it takes effect; 0 for settings made before rendering

    float Normalised() const;
};

// Reads "<id>=<integer>", checking the id against the table and the value
// against the row's range.
ParameterSetting ParseParameterSetting(const juce::String& text);

// Table text of a row as framework text (the table is Latin-1).
juce::String TableId(int index);
juce::String TableName(int index);
} // namespace zelrender
