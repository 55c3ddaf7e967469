/*
 * Lets the keyboard and screen readers open the program list. A pressing key and the reader's
 * press and show-menu actions end in the same onOpenList callback, while the reader's value comes
 * straight from the label's text, so there is no second copy to keep in step.
 */
#include "ProgramDisplay.h"

#include "KeyboardAccess.h"

namespace
{
class ShownName : public juce::AccessibilityTextValueInterface
{
public:
    explicit ShownName(juce::Label& owner) : label(owner) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return label.getText(); }
    void setValueAsString(const juce::String&) override {}

private:
    juce::Label& label;
};

class ProgramDisplayHandler : public juce::AccessibilityHandler
{
public:
    explicit ProgramDisplayHandler(ProgramDisplay& owner)
        : juce::AccessibilityHandler(owner, juce::AccessibilityRole::comboBox, Actions(owner),
                                     juce::AccessibilityHandler::Interfaces{std::make_unique<ShownName>(owner)})
    {
    }

private:
    static juce::AccessibilityActions Actions(ProgramDisplay& display)
    {
        // Looks the callback up at each press, so it may be set or replaced after the handler is
        // made.
        const auto open = [&display] {
            if (display.onOpenList)
                display.onOpenList();
        };
        return juce::AccessibilityActions()
            .addAction(juce::AccessibilityActionType::press, open)
            .addAction(juce::AccessibilityActionType::showMenu, open);
    }
};
} // namespace

bool ProgramDisplay::keyPressed(const juce::KeyPress& key)
{
    // False lets the key travel on to the parent components.
    if (!KeyboardAccess::Presses(key) || !onOpenList)
        return false;
    onOpenList();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> ProgramDisplay::createAccessibilityHandler()
{
    return std::make_unique<ProgramDisplayHandler>(*this);
}
