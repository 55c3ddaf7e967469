#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The keys every control of the editor answers to, and how a control takes
// the keyboard focus.
namespace KeyboardAccess
{
// Where `key` moves a control of integer steps 0..last from `step`: the arrows
// by one, Page Up and Page Down by ten, Home and End to the ends. Nothing for
// any other key or a key held with a modifier (Shift+Tab and the host's
// shortcuts pass on).
std::optional<int> StepAfter(const juce::KeyPress& key, int step, int last);

// Space and Enter press a button or a toggle.
bool Presses(const juce::KeyPress& key);

// Shift+F10 asks for the context menu; the Menu key is reported only as a
// key going down, so it is read from the keyboard's state.
bool AsksForContextMenu(const juce::KeyPress& key);
bool ContextMenuKeyIsDown();

// The control takes the keyboard focus from Tab and Shift+Tab only, at
// position `order` of its window's cycle: a click never takes it, so the
// host keeps its keys (the VST3 wrapper on Linux forwards none to it).
void FocusFromKeysOnly(juce::Component& control, int order);

// Remembers the component that holds the keyboard focus, to give it back if
// the focus was lost: a menu's window takes it, and when the menu closes the
// system may leave it with no window of the plug-in.
class FocusReturn
{
public:
    FocusReturn() : holder(juce::Component::getCurrentlyFocusedComponent()) {}
    void operator()() const;

private:
    juce::Component::SafePointer<juce::Component> holder;
};

// Presses the button its keys reach on Space and Enter, as a click does. One
// listener serves any number of buttons.
class PressOnKeys : public juce::KeyListener
{
public:
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
};
} // namespace KeyboardAccess
