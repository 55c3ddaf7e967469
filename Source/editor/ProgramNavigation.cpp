#include "PluginEditor.h"

void ZelRotaryAudioProcessorEditor::ShiftProgram(int up)
{
    const int current = rotaryProcessor.getCurrentProgram();
    if (up != 0 && current < rotaryProcessor.getNumPrograms() - 1)
        rotaryProcessor.setCurrentProgram(current + 1);
    else if (up == 0 && current > 0)
        rotaryProcessor.setCurrentProgram(current - 1);
    ShowProgramName(rotaryProcessor.getProgramName(rotaryProcessor.getCurrentProgram()));
}

void ZelRotaryAudioProcessorEditor::ShowProgramMenu()
{
    const int current = rotaryProcessor.getCurrentProgram();
    juce::PopupMenu menu;
    for (int i = 0; i < rotaryProcessor.getNumPrograms(); ++i)
        menu.addItem(i + 1, rotaryProcessor.getProgramName(i), true, i == current);

    // Asynchronous: the host may close the editor while the menu is open.
    juce::Component::SafePointer<ZelRotaryAudioProcessorEditor> editor(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&programLabel),
                       [editor, focus = KeyboardAccess::FocusReturn()](int result) {
                           if (editor != nullptr && result != 0)
                               editor->SelectProgram(result - 1);
                           focus();
                       });
}

void ZelRotaryAudioProcessorEditor::SelectProgram(int index)
{
    rotaryProcessor.setCurrentProgram(index);
    ShowProgramName(rotaryProcessor.getProgramName(index));
}

void ZelRotaryAudioProcessorEditor::ShowProgramName(const juce::String& name)
{
    programLabel.setText(name, juce::dontSendNotification);
    // The focus stays on the arrow or the list that chose it: a screen
    // reader hears the new name this way.
    juce::AccessibilityHandler::postAnnouncement(name, juce::AccessibilityHandler::AnnouncementPriority::medium);
}
