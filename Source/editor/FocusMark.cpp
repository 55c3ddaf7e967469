#include "FocusMark.h"

namespace
{
constexpr float kGap = 2.0f;
constexpr float kThickness = 1.5f;
constexpr float kCorner = 3.0f;
} // namespace

FocusMark::FocusMark(juce::Component& owner, juce::Colour markColour) : container(owner), colour(markColour)
{
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

FocusMark::~FocusMark()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

juce::Component* FocusMark::MarkedControl() const
{
    // Only the controls of the Tab cycle carry a focus order; a window or an
    // about screen that takes the focus is not marked.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr || !container.isParentOf(focused) || focused->getExplicitFocusOrder() <= 0)
        return nullptr;
    return focused;
}

void FocusMark::Paint(juce::Graphics& g) const
{
    if (auto* control = MarkedControl())
    {
        const auto area = container.getLocalArea(control, control->getLocalBounds()).toFloat().expanded(kGap);
        g.setColour(colour);
        g.drawRoundedRectangle(area, kCorner, kThickness);
    }
}

void FocusMark::globalFocusChanged(juce::Component*)
{
    // The old frame is erased and the new one drawn.
    auto* control = MarkedControl();
    if (control == marked.getComponent())
        return;
    marked = control;
    container.repaint();
}
