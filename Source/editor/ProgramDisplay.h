#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The current program's name on the main window. It opens the program list:
// on a click (the editor listens to its mouse), on Enter or Space, and when
// a screen reader presses it, which reads it as a drop-down list whose value
// is the name shown.
class ProgramDisplay : public juce::Label
{
public:
    ProgramDisplay() = default;

    std::function<void()> onOpenList;

    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ProgramDisplay)
};
