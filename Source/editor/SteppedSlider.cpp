/*
 * Maps between a slider's range and the integer steps of a parameter, for keys and screen readers.
 * Both routes end in MoveToStep, which turns the step into a slider value and notifies the
 * listeners; GetStep is the way back and gives the starting point for the next key. With no steps
 * set, moves and keys do nothing.
 */
#include "SteppedSlider.h"

#include "KeyboardAccess.h"
#include "params/ParamValues.h"

namespace
{
// Reads the value as its steps and sets it a step at a time.
class StepValue : public juce::AccessibilityValueInterface
{
public:
    explicit StepValue(SteppedSlider& owner) : slider(owner) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return slider.GetStep(); }
    juce::String getCurrentValueAsString() const override { return slider.DescribeValue(); }
    void setValue(double step) override { slider.MoveToStep(juce::roundToInt(step)); }
    // Text that does not start with a number parses as 0 and so moves to step 0; "7.6" rounds to
    // step 8.
    void setValueAsString(const juce::String& text) override { setValue(text.getDoubleValue()); }
    AccessibleValueRange getRange() const override { return {{0.0, static_cast<double>(slider.GetSteps())}, 1.0}; }

private:
    SteppedSlider& slider;
};

class SteppedSliderHandler : public juce::AccessibilityHandler
{
public:
    explicit SteppedSliderHandler(SteppedSlider& owner)
        : juce::AccessibilityHandler(owner, juce::AccessibilityRole::slider, {},
                                     juce::AccessibilityHandler::Interfaces{std::make_unique<StepValue>(owner)}),
          slider(owner)
    {
    }

    juce::String getHelp() const override { return slider.getTooltip(); }

private:
    SteppedSlider& slider;
};
} // namespace

int SteppedSlider::GetStep() const
{
    const double span = getMaximum() - getMinimum();
    // An empty range would otherwise divide by zero below.
    if (steps <= 0 || span <= 0.0)
        return 0;
    const auto position = static_cast<float>((getValue() - getMinimum()) / span);
    return juce::jlimit(0, steps, NALU52param::ToIntegerValue(steps, position));
}

void SteppedSlider::MoveToStep(int step)
{
    if (steps <= 0)
        return;
    // Opens the drag here and ends it on leaving the scope. The notification has to be
    // synchronous: sent later, it would reach the listeners after the drag had ended.
    const ScopedDragNotification interaction(*this);
    setValue(ValueOfStep(step), juce::sendNotificationSync);
}

double SteppedSlider::ValueOfStep(int step) const
{
    if (steps <= 0)
        return getMinimum();
    // Multiplied before the division, so that an integer range gives the
    // step itself and 0..1 gives the parameter's own n / steps.
    const double span = getMaximum() - getMinimum();
    // Out-of-range steps are held at the ends: with 2 steps over 0..1, step 1 gives 0.5 and step 5
    // gives 1.0.
    return getMinimum() + span * juce::jlimit(0, steps, step) / steps;
}

bool SteppedSlider::keyPressed(const juce::KeyPress& key)
{
    if (steps <= 0 || !isEnabled())
        return false;
    const auto target = KeyboardAccess::StepAfter(key, GetStep(), steps);
    if (!target)
        return false;
    MoveToStep(*target);
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> SteppedSlider::createAccessibilityHandler()
{
    return std::make_unique<SteppedSliderHandler>(*this);
}
