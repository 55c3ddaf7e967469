#include "PluginEditor.h"

#include "params/SpeedLever.h"

using namespace NALU52param;

void ZelRotaryAudioProcessorEditor::UI_Timer::timerCallback()
{
    // Only reads: every update is silent, so no listener writes back.
    auto& editor = *owner;
    // A state restored while the editor is open may bring another size.
    if (editor.WantedSize() != editor.appliedSizePercent)
        editor.ApplyScale();
    editor.RepaintAfterPopups();

    const auto value = [&editor](int index) { return editor.editorHost.ParameterValue(index); };
    const auto integer = [&editor](int index) { return editor.editorHost.ParameterInteger(index); };
    const auto quietly = juce::dontSendNotification;

    editor.volumeKnob.setValue(value(kVolume), quietly);
    editor.driveKnob.setValue(value(kDrive), quietly);
    editor.reverbKnob.setValue(value(kReverbLevel), quietly);

    const LeverZone lever = ShownLeverZone(integer(kSlowFast), integer(kRunStop));
    editor.speedSwitch.setValue(editor.speedSwitch.ValueOfStep(LeverStep(lever)), quietly);

    editor.bypassButton.setToggleState(value(kBypass) == 1.0f, quietly);

    editor.SyncEditWindow();

    // No phases while the DSP core is rebuilt: the strips keep their frames.
    float horn = 0.0f, bass = 0.0f;
    if (editor.editorHost.GetRotorPhases(horn, bass))
    {
        editor.hornAnimation.currentFrame = LouvreFrame(horn, editor.hornAnimation.strip.numFrames);
        editor.bassAnimation.currentFrame = LouvreFrame(bass, editor.bassAnimation.strip.numFrames);
    }
    editor.hornAnimation.repaint();
    editor.bassAnimation.repaint();
}

int ZelRotaryAudioProcessorEditor::UI_Timer::LouvreFrame(float phase, int numFrames)
{
    // The strip starts half a turn away from phase 0.
    float w = phase + 0.5f;
    if (w > 1.0f)
        w -= 1.0f;
    return static_cast<int>(static_cast<float>(numFrames - 1) * w + 1.0f);
}
