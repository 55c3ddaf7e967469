#pragma once

#include <juce_core/juce_core.h>

// The help shown as tooltip for each parameter of the effect edit panel.
// One entry per line, "|id|name|help"; blank lines only separate blocks.
extern const char* const HelpText;

// The help of the parameter `id` from HelpText, or
// "No help for this parameter..." when it has no entry.
juce::String getTooltipText(const juce::String& id);
