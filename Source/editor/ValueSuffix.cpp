/*
 * Builds value texts from a parameter's FxParams row: its unit words the quantity, its maxValue
 * scales the integer. The index is not checked, so it must name a row.
 */
#include "ValueSuffix.h"

#include "control/Latin1Text.h"
#include "params/ParamUnits.h"
#include "params/ParamValues.h"

juce::String ValueSuffix(int index, float v)
{
    char text[64] = {};
    NALU52param::FormatQuantity(text, sizeof(text), NALU52param::FxParams[index].unit, v);
    return " (" + Latin1ToString(text) + ")";
}

juce::String ValueText(int index, float v)
{
    return juce::String(NALU52param::ToIntegerValue(NALU52param::FxParams[index].maxValue, v)) + ValueSuffix(index, v);
}
