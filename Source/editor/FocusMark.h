#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The frame around the control that holds the keyboard focus, drawn by its
// window's container over the children. Controls take the focus from the
// keys only (KeyboardAccess::FocusFromKeysOnly), so the frame appears once a
// key has been pressed and a window used with the mouse looks as it always
// did. Drawn in the container's units, it scales with the container.
class FocusMark : private juce::FocusChangeListener
{
public:
    FocusMark(juce::Component& container, juce::Colour colour);
    ~FocusMark() override;

    // The focused control's frame, if the focus is on a control of the cycle.
    void Paint(juce::Graphics& g) const;

    // The control the frame is drawn around, or nullptr.
    juce::Component* MarkedControl() const;

private:
    void globalFocusChanged(juce::Component*) override;

    juce::Component& container;
    const juce::Colour colour;
    juce::Component::SafePointer<juce::Component> marked;

    JUCE_DECLARE_NON_COPYABLE(FocusMark)
};
