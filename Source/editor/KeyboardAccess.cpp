/*
 * Turns key presses into slider steps, button clicks and menu requests, and moves the focus. The
 * key tests keep no state; FocusReturn alone remembers something, the component focused when it
 * was built.
 */
#include "KeyboardAccess.h"

namespace KeyboardAccess
{
namespace
{
constexpr int kPageSteps = 10;
} // namespace

std::optional<int> StepAfter(const juce::KeyPress& key, int step, int last)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return std::nullopt;
    const int code = key.getKeyCode();
    int target = 0;
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        target = step + 1;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        target = step - 1;
    else if (code == juce::KeyPress::pageUpKey)
        target = step + kPageSteps;
    else if (code == juce::KeyPress::pageDownKey)
        target = step - kPageSteps;
    else if (code == juce::KeyPress::homeKey)
        target = 0;
    else if (code == juce::KeyPress::endKey)
        target = last;
    else
        return std::nullopt;
    // Clamping keeps the key handled at the ends: from step 95 of 100, Page Up aims at 105 and
    // gives 100. `last` must not be negative.
    return juce::jlimit(0, last, target);
}

bool Presses(const juce::KeyPress& key)
{
    return !key.getModifiers().isAnyModifierKeyDown()
           && (key.getKeyCode() == juce::KeyPress::spaceKey || key.getKeyCode() == juce::KeyPress::returnKey);
}

bool AsksForContextMenu(const juce::KeyPress& key)
{
    // The text character 0 matches whatever character the key press carries.
    return key == juce::KeyPress(juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0);
}

bool ContextMenuKeyIsDown()
{
    // The framework names no Menu key; these are its codes for X11's XK_Menu
    // and for Windows' VK_APPS. Mac keyboards have none.
#if JUCE_LINUX || JUCE_BSD
    return juce::KeyPress::isKeyCurrentlyDown((0xff67 & 0xff) | 0x10000000);
#elif JUCE_WINDOWS
    return juce::KeyPress::isKeyCurrentlyDown(0x5d | 0x10000);
#else
    return false;
#endif
}

void FocusFromKeysOnly(juce::Component& control, int order)
{
    // `order` must be at least 1, since FocusMark draws no frame around a control whose order is 0
    // or less.
    control.setWantsKeyboardFocus(true);
    control.setMouseClickGrabsKeyboardFocus(false);
    control.setExplicitFocusOrder(order);
}

void FocusReturn::operator()() const
{
    // A focus that has meanwhile gone to another component, such as the about screen, is left
    // there.
    if (holder != nullptr && holder->isShowing() && juce::Component::getCurrentlyFocusedComponent() == nullptr)
        holder->grabKeyboardFocus();
}

bool PressOnKeys::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    auto* button = dynamic_cast<juce::Button*>(origin);
    if (button == nullptr || !button->isEnabled() || !Presses(key))
        return false;
    // The click is posted as a message, so the button's action runs after this handler has
    // returned. Keys refused above return false and travel on to other handlers.
    button->triggerClick();
    return true;
}
} // namespace KeyboardAccess
