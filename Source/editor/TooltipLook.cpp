/*
 * Colours the tooltips and picks their side of the mouse, leaving size and height to the base
 * class.
 */
#include "TooltipLook.h"

namespace
{
// The framework's distances from the mouse.
constexpr int kRightOfMouse = 24;
constexpr int kGap = 12;
} // namespace

TooltipLook::TooltipLook()
{
    setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xffe2dd20));
    setColour(juce::TooltipWindow::textColourId, juce::Colour(0xff101010));
    setColour(juce::TooltipWindow::outlineColourId, juce::Colour(0xff2d0f02));
}

juce::Rectangle<int> TooltipLook::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                   juce::Rectangle<int> parentArea)
{
    // The framework's size and height; only the side changes.
    auto tip = juce::LookAndFeel_V4::getTooltipBounds(tipText, screenPos, parentArea);
    const int right = screenPos.x + kRightOfMouse;
    // With a tip 100 wide and a right edge at 1000, a mouse at 876 just fits it on the right (900
    // to 1000); at 877 it goes left, to 765.
    const int x = right + tip.getWidth() <= parentArea.getRight() ? right : screenPos.x - tip.getWidth() - kGap;
    return tip.withX(x).constrainedWithin(parentArea);
}
