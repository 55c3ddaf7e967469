#pragma once

#include "EditPanel.h"

// The effect edit window: a toolkit-drawn dialog that owns one EditPanel.
// Escape hides it, the close button deletes it.
class ZelEditWindow : public juce::DialogWindow
{
public:
    // Takes ownership of `panel` and puts the window, centred, on the
    // screen, drawn `scale` times its layout size (title bar included).
    ZelEditWindow(EditPanel* panel, bool alwaysOnTop, float scale = 1.0f);

    void closeButtonPressed() override { delete this; }
    void resized() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelEditWindow)
};

// The editor's handle on its one edit window. The window may delete itself
// (close button) at any time; the weak references then become null.
class EditWindowController
{
public:
    explicit EditWindowController(ZelRotaryAudioProcessor& processor);
    ~EditWindowController();

    // Opens the window, or shows and raises the existing one. A new window
    // stays on top when the "glb_ewt" setting is not 0.
    void Show();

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
    ZelRotaryAudioProcessor& processor;
    juce::Component::SafePointer<ZelEditWindow> editWindow;
    juce::Component::SafePointer<EditPanel> editPanel;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE(EditWindowController)
};
