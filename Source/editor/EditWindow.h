#pragma once

#include "EditPanel.h"

// The effect edit window: a toolkit-drawn dialog that owns one EditPanel.
// Escape hides it, the close button deletes it.
class ZelEditWindow : public juce::DialogWindow, private juce::FocusChangeListener
{
public:
    // Takes ownership of `panel` and puts the window, centred, on the
    // screen, drawn `scale` times its layout size (title bar included).
    ZelEditWindow(EditPanel* panel, bool alwaysOnTop, float scale = 1.0f);
    ~ZelEditWindow() override;

    void closeButtonPressed() override { delete this; }
    void resized() override;
    // Tab on the window itself (opened with the mouse) enters the panel's cycle.
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void visibilityChanged() override;

    // Gives the keyboard focus to the panel's first control, or its last.
    void FocusControlAtEnd(bool first);

    // Run after Escape has hidden the window.
    std::function<void()> onEscape;

protected:
    bool escapeKeyPressed() override;

private:
    void globalFocusChanged(juce::Component* focused) override;

    // When the window system reports the window focused, the framework gives
    // the focus to the window itself, also when it comes after one of the
    // controls took it (a new window is focused late): the control that last
    // had it, or was last given it, takes it back. Forgotten when the window
    // hides.
    juce::Component::SafePointer<juce::Component> lastFocusedControl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelEditWindow)
};

// The editor's handle on its one edit window. The window may delete itself
// (close button) at any time; the weak references then become null.
class EditWindowController
{
public:
    explicit EditWindowController(EditorHost& editorHost);
    ~EditWindowController();

    // Opens the window, or shows and raises the existing one. A new window
    // stays on top when the "glb_ewt" setting is not 0. Opened from the keys,
    // the focus goes to its first control.
    void Show(bool focusFirstControl = false);

    // Run after Escape has hidden the window.
    std::function<void()> onEscape;

    // Copies the parameter values into the window's controls, if it exists.
    void Sync();

    // The scale of the editor, which the window takes on. An open window is
    // made anew at the new scale (a desktop window's scale is fixed when it
    // is made); a hidden one is closed, and the next Show makes it anew.
    void SetScale(float newScale);

    // Deletes the window, with its panel, if it is open.
    void Close();

    ZelEditWindow* GetWindow() const { return editWindow.getComponent(); }
    EditPanel* GetPanel() const { return editPanel.getComponent(); }

private:
    EditorHost& editorHost;
    juce::Component::SafePointer<ZelEditWindow> editWindow;
    juce::Component::SafePointer<EditPanel> editPanel;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE(EditWindowController)
};
