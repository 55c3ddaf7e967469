/*
 * Turns a command-line setting into a table index and an integer value, and that value into the
 * fraction the plug-in takes. A parsed setting has a valid index and a value within its row's
 * range, so Normalised can use both without checking.
 */
#include "ParameterSetting.h"

#include "control/Latin1Text.h"
#include "Numbers.h"
#include "params/ParamValues.h"
#include "ToolError.h"

namespace zelrender
{
using namespace NALU52param;

float ParameterSetting::Normalised() const
{
    return ToNormalisedValue(FxParams[index].maxValue, value);
}

ParameterSetting ParseParameterSetting(const juce::String& text)
{
    // The first "=" splits the text; in "a=1=2" the value is "1=2", which ParseInteger rejects.
    const int equals = text.indexOfChar('=');
    if (equals < 0)
        throw ToolError(("parameter setting \"" + text + "\" is not of the form <id>=<integer>").toStdString());

    const juce::String id = text.substring(0, equals);
    const int index = FindParamIndex(id.toRawUTF8());
    if (index < 0)
        throw ToolError(("unknown parameter id \"" + id + "\"").toStdString());

    const int64_t value = ParseInteger(text.substring(equals + 1), "value of " + id);
    const int maxValue = FxParams[index].maxValue;
    // Compared in 64 bits before the cast below: 4294967296 cut down to an int could pass as 0.
    if (value < 0 || value > maxValue)
        throw ToolError(("value " + juce::String(value) + " of " + id + " is out of range 0.." + juce::String(maxValue))
                            .toStdString());

    // sample stays 0 here, as the text holds no time.
    ParameterSetting setting;
    setting.index = index;
    setting.value = static_cast<int>(value);
    return setting;
}

juce::String TableId(int index)
{
    return Latin1ToString(FxParams[index].id);
}

juce::String TableName(int index)
{
    return Latin1ToString(FxParams[index].name);
}
} // namespace zelrender
