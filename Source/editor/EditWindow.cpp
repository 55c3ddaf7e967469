/*
 * Runs the edit window's life and its keyboard focus. The controller builds the panel and window
 * on demand and holds both through weak pointers, so it tests them before use. The window notes
 * which of its controls last had the focus, hands the focus back when the system gives it to the
 * window itself, and drops the note on hiding.
 */
#include "EditWindow.h"

ZelEditWindow::ZelEditWindow(EditPanel* panel, bool alwaysOnTop, float scale)
    : juce::DialogWindow("Zel Rotary Parameters", juce::Colours::grey, true, true, scale)
{
    setUsingNativeTitleBar(false);
    // Also sizes the window to the panel, so it must come before the centring below, which uses
    // the window's own bounds.
    setContentOwned(panel, true);

    // Centred on the main screen, measured in this window's units: a scaled
    // window's units are larger than the screen's.
    auto& desktop = juce::Desktop::getInstance();
    if (const auto* display = desktop.getDisplays().getPrimaryDisplay())
    {
        // With a global factor of 1 and a window factor of 2, a 1920 x 1080 area becomes 960 x 540
        // units, centred at (480, 270).
        const auto screen = display->userArea.toFloat() * desktop.getGlobalScaleFactor() / getDesktopScaleFactor();
        setBounds(getLocalBounds().withCentre(screen.getCentre().roundToInt()));
    }
    else
        centreWithSize(getWidth(), getHeight());
    setVisible(true);
    toFront(true);
    addToDesktop();
    if (alwaysOnTop)
        setAlwaysOnTop(true);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ZelEditWindow::~ZelEditWindow()
{
    // The desktop keeps a plain pointer to its listeners and would otherwise call a deleted
    // window.
    juce::Desktop::getInstance().removeFocusChangeListener(this);
}

void ZelEditWindow::resized()
{
    juce::DialogWindow::resized();

    // The dialog makes Escape a shortcut of the close button, which would
    // delete the window on key release. Escape must only hide it, as the
    // dialog's own key handling does once the shortcut is gone.
    if (auto* close = getCloseButton())
        close->clearShortcuts();
}

bool ZelEditWindow::keyPressed(const juce::KeyPress& key)
{
    // Only Tab pressed while the window itself has the focus is taken here; Shift+Tab enters the
    // cycle from its last control.
    if (!key.isKeyCode(juce::KeyPress::tabKey) || !hasKeyboardFocus(false))
        return juce::DialogWindow::keyPressed(key);
    FocusControlAtEnd(!key.getModifiers().isShiftDown());
    return true;
}

void ZelEditWindow::focusGained(FocusChangeType cause)
{
    juce::DialogWindow::focusGained(cause);
    if (cause == focusChangedDirectly && lastFocusedControl != nullptr && lastFocusedControl->isShowing())
        lastFocusedControl->grabKeyboardFocus();
}

void ZelEditWindow::globalFocusChanged(juce::Component* focused)
{
    // The window is not its own parent, so its taking the focus leaves the remembered control in
    // place, as does a loss of focus to nothing.
    if (focused != nullptr && isParentOf(focused))
        lastFocusedControl = focused;
}

void ZelEditWindow::visibilityChanged()
{
    juce::DialogWindow::visibilityChanged();
    if (!isVisible())
        lastFocusedControl = nullptr;
}

void ZelEditWindow::FocusControlAtEnd(bool first)
{
    if (auto* panel = dynamic_cast<EditPanel*>(getContentComponent()))
        if (auto* control = panel->ControlAtEnd(first))
        {
            // Taken when the window is focused, if it is not yet.
            lastFocusedControl = control;
            control->grabKeyboardFocus();
        }
}

bool ZelEditWindow::escapeKeyPressed()
{
    if (!juce::DialogWindow::escapeKeyPressed())
        return false;
    if (onEscape)
        onEscape();
    return true;
}

EditWindowController::EditWindowController(EditorHost& p) : editorHost(p) {}

EditWindowController::~EditWindowController()
{
    Close();
}

void EditWindowController::Close()
{
    // Deleting null does nothing, so this may be called with no window open. The window deletes
    // its panel, and both weak pointers become null.
    delete editWindow.getComponent();
}

void EditWindowController::Show(bool focusFirstControl)
{
    if (editWindow != nullptr)
    {
        editWindow->setVisible(true);
        editWindow->toFront(true);
    }
    else
    {
        auto* panel = new EditPanel(editorHost);
        editPanel = panel;
        editWindow = new ZelEditWindow(panel, editorHost.EditWindowOnTop(), scale);
        // The callback is looked up when Escape is pressed, so it may be set after the window is
        // made. The capture needs the controller to outlive the window, which the destructor
        // ensures by closing it.
        editWindow->onEscape = [this] {
            if (onEscape)
                onEscape();
        };
    }
    if (focusFirstControl)
        editWindow->FocusControlAtEnd(true);
}

void EditWindowController::SetScale(float newScale)
{
    if (newScale == scale)
        return;
    scale = newScale;
    if (editWindow == nullptr)
        return;
    // Read before Close, which makes the pointer null. The rebuilt panel also takes the current
    // values as its new double-click values.
    const bool shown = editWindow->isVisible();
    Close();
    if (shown)
        Show();
}

void EditWindowController::Sync()
{
    if (editWindow != nullptr && editPanel != nullptr)
        editPanel->SyncWithParameters();
}
