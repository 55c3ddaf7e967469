#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// All the editor may ask of the processor: parameter values, edits made
// inside the host's change gestures, the programs, the rotor angles and the
// editor's size. The processor implements it; the editor sees nothing else
// of the processor, so a line in the editor cannot reach past it.
class EditorHost
{
public:
    // The processor as the framework's editor base class needs it.
    virtual juce::AudioProcessor& HostedProcessor() = 0;

    // A parameter's normalised value, and its integer by the value model.
    virtual float ParameterValue(int index) const = 0;
    virtual int ParameterInteger(int index) const = 0;

    // One edit of a parameter: begin tells the host a gesture starts, set
    // stores a normalised value and reports it, end closes the gesture.
    virtual void BeginEdit(int index) = 0;
    virtual void SetEdited(int index, float value) = 0;
    virtual void EndEdit(int index) = 0;

    // The program list and the selection.
    virtual int ProgramCount() = 0;
    virtual int CurrentProgram() = 0;
    virtual juce::String ProgramName(int index) = 0;
    virtual void SelectProgram(int index) = 0;
    // The user's bank could not be read; the factory programs stand in.
    virtual bool UserBankDamaged() const = 0;

    // Rotor angles (revolutions) as of the last block; false while the DSP
    // core is being rebuilt.
    virtual bool GetRotorPhases(float& horn, float& bass) const = 0;

    // The editor size the user picked, in percent, kept in the state.
    virtual int EditorSizePercent() const = 0;
    virtual void SetEditorSizePercent(int percent) = 0;
    // Whether the settings ask for the edit window on top of other windows.
    virtual bool EditWindowOnTop() const = 0;

protected:
    ~EditorHost() = default;
};
