#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A slider that stands for a parameter of integer steps 0..steps spread
// evenly over its range. The keys (KeyboardAccess::StepAfter) and screen
// readers move it step by step; each move is one interaction of the slider,
// as a wheel step is, so its listeners write the parameter inside one change
// gesture, exactly as for a drag.
class SteppedSlider : public juce::Slider
{
public:
    SteppedSlider() = default;
    explicit SteppedSlider(const juce::String& name) : juce::Slider(name) {}

    // 0 (the default) leaves the keys to the host.
    void SetSteps(int count) { steps = count; }
    int GetSteps() const { return steps; }

    // The step the value lies on, truncated as the parameter truncates.
    int GetStep() const;
    void MoveToStep(int step);
    // The slider value a step lies at.
    double ValueOfStep(int step) const;

    // What a screen reader reads as the value; the step number when unset.
    std::function<juce::String()> describeValue;
    juce::String DescribeValue() const { return describeValue ? describeValue() : juce::String(GetStep()); }

    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    int steps = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SteppedSlider)
};
