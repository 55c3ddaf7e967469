#include "EditWindow.h"

ZelEditWindow::ZelEditWindow(EditPanel* panel, bool alwaysOnTop)
    : juce::DialogWindow("Zel Rotary Parameters", juce::Colours::grey, true)
{
    setUsingNativeTitleBar(false);
    setContentOwned(panel, true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);
    toFront(true);
    addToDesktop();
    if (alwaysOnTop)
        setAlwaysOnTop(true);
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

EditWindowController::EditWindowController(ZelRotaryAudioProcessor& p) : processor(p) {}

EditWindowController::~EditWindowController()
{
    Close();
}

void EditWindowController::Close()
{
    delete editWindow.getComponent();
}

void EditWindowController::Show()
{
    if (editWindow != nullptr)
    {
        editWindow->setVisible(true);
        editWindow->toFront(true);
        return;
    }

    auto* panel = new EditPanel(processor);
    editPanel = panel;
    editWindow = new ZelEditWindow(panel, processor.settings.editWindowOnTop != 0);
}

void EditWindowController::Sync()
{
    if (editWindow != nullptr && editPanel != nullptr)
        editPanel->SyncWithParameters();
}
