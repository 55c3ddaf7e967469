#include "EditWindow.h"

ZelEditWindow::ZelEditWindow(EditPanel* panel, bool alwaysOnTop, float scale)
    : juce::DialogWindow("Zel Rotary Parameters", juce::Colours::grey, true, true, scale)
{
    setUsingNativeTitleBar(false);
    setContentOwned(panel, true);

    // Centred on the main screen, measured in this window's units: a scaled
    // window's units are larger than the screen's.
    auto& desktop = juce::Desktop::getInstance();
    if (const auto* display = desktop.getDisplays().getPrimaryDisplay())
    {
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
    editWindow = new ZelEditWindow(panel, processor.settings.editWindowOnTop != 0, scale);
}

void EditWindowController::SetScale(float newScale)
{
    if (newScale == scale)
        return;
    scale = newScale;
    if (editWindow == nullptr)
        return;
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
