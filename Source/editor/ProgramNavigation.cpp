#include "PluginEditor.h"

void ZelRotaryAudioProcessorEditor::ShiftProgram(int up)
{
    const int current = editorHost.CurrentProgram();
    if (up != 0 && current < editorHost.ProgramCount() - 1)
        editorHost.SelectProgram(current + 1);
    else if (up == 0 && current > 0)
        editorHost.SelectProgram(current - 1);
    ShowProgramName(editorHost.ProgramName(editorHost.CurrentProgram()));
}

void ZelRotaryAudioProcessorEditor::ShowProgramMenu()
{
    const int current = editorHost.CurrentProgram();
    juce::PopupMenu menu;
    for (int i = 0; i < editorHost.ProgramCount(); ++i)
        menu.addItem(i + 1, editorHost.ProgramName(i), true, i == current);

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
    editorHost.SelectProgram(index);
    ShowProgramName(editorHost.ProgramName(index));
}

void ZelRotaryAudioProcessorEditor::ShowProgramName(const juce::String& name)
{
    programLabel.setText(name, juce::dontSendNotification);
    // The focus stays on the arrow or the list that chose it: a screen
    // reader hears the new name this way.
    juce::AccessibilityHandler::postAnnouncement(name, juce::AccessibilityHandler::AnnouncementPriority::medium);
}
