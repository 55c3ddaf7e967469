#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the editor's tooltips: their colours, and their place to the
// right of the mouse wherever the screen has room. The framework puts a tip
// left of the mouse in the right half of the screen, where the tip of the
// program arrows covers the program name it is about.
class TooltipLook : public juce::LookAndFeel_V4
{
public:
    TooltipLook();

    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
};
