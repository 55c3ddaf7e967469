#include "PluginEditor.h"

namespace
{
constexpr int kNumPrograms = 128;
}

juce::String ZelRotaryAudioProcessorEditor::ProgramName(int index)
{
    return rotaryProcessor.getProgramName(index);
}

void ZelRotaryAudioProcessorEditor::ShiftProgram(int up)
{
    const int current = rotaryProcessor.getCurrentProgram();
    if (up != 0 && current < kNumPrograms - 1)
        rotaryProcessor.setCurrentProgram(current + 1);
    else if (up == 0 && current > 0)
        rotaryProcessor.setCurrentProgram(current - 1);
    programLabel.setText(ProgramName(rotaryProcessor.getCurrentProgram()), juce::dontSendNotification);
}

void ZelRotaryAudioProcessorEditor::ShowProgramMenu()
{
    const int current = rotaryProcessor.getCurrentProgram();
    juce::PopupMenu menu;
    for (int i = 0; i < kNumPrograms; ++i)
        menu.addItem(i + 1, ProgramName(i), true, i == current);

    // Asynchronous: the host may close the editor while the menu is open.
    juce::Component::SafePointer<ZelRotaryAudioProcessorEditor> editor(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&programLabel),
                       [editor](int result) {
                           if (editor != nullptr && result != 0)
                               editor->SelectProgram(result - 1);
                       });
}

void ZelRotaryAudioProcessorEditor::SelectProgram(int index)
{
    rotaryProcessor.setCurrentProgram(index);
    programLabel.setText(ProgramName(index), juce::dontSendNotification);
}
