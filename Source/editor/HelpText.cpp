#include "HelpText.h"

#include "params/ParamTables.h"

#include <cstddef>

namespace
{
using namespace NALU52param;

// Writes the help table from the parameter table, or only counts its bytes
// when `out` is null: an empty first line, then each block's entries in table
// order, the blocks separated by a blank line.
constexpr size_t ComposeHelpText(char* out)
{
    size_t length = 0;
    auto append = [&](const char* text) {
        for (; *text != 0; ++text, ++length)
            if (out != nullptr)
                out[length] = *text;
    };
    for (int32_t block = 1; block <= kHelpBlocks; ++block)
    {
        append("\n");
        for (const auto& p : FxParams)
            if (p.help.block == block)
            {
                append("|");
                append(p.id);
                append("|");
                append(p.help.name != nullptr ? p.help.name : p.name);
                append("|");
                append(p.help.text);
                append("\n");
            }
    }
    return length;
}

struct ComposedText
{
    char text[ComposeHelpText(nullptr) + 1];
};

constexpr ComposedText MakeHelpText()
{
    ComposedText composed{};
    ComposeHelpText(composed.text);
    return composed;
}

constexpr ComposedText kHelpText = MakeHelpText();
} // namespace

const char* const HelpText = kHelpText.text;

juce::String TooltipText(const juce::String& id)
{
    // The help table's blank lines have an empty id and no help.
    if (id.isEmpty())
        return {};
    const int index = FindParamIndex(id.toRawUTF8());
    if (index < 0 || FxParams[index].help.block == 0)
        return "No help for this parameter...";
    return FxParams[index].help.text;
}

juce::String DescriptionOf(int index)
{
    return FxParams[index].help.text;
}
