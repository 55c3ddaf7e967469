#pragma once

#include <juce_core/juce_core.h>

// The help table of the effect edit panel, composed at compile time from the
// help of each parameter in the parameter table: one entry per line,
// "|id|name|help", in three blocks separated by blank lines.
extern const char* const HelpText;

// The help of the parameter `id`, as its entry in HelpText gives it, or
// "No help for this parameter..." when it has no entry.
juce::String TooltipText(const juce::String& id);

// The short description of parameter `index` that screen readers read: its
// help, also for the main window's controls, which have no tooltip.
juce::String DescriptionOf(int index);
