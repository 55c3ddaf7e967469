#pragma once

#include "EditorHost.h"

#include "AboutScreen.h"
#include "EditGestures.h"
#include "EditWindow.h"
#include "Filmstrip.h"
#include "FocusMark.h"
#include "KeyboardAccess.h"
#include "ProgramDisplay.h"
#include "TooltipLook.h"
#include "control/EditorSize.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The fixed-size main window, drawn from embedded pictures. It writes
// parameters and selects programs through its EditorHost, and learns of
// every other change by polling (UI_Timer). Every
// control also works from the keyboard and tells screen readers what it is.
class ZelRotaryAudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::Slider::Listener,
                                      public juce::Button::Listener,
                                      private juce::FocusChangeListener
{
public:
    // Copies the processor's state into the controls 20 times a second and
    // moves the louvre shine with the rotors. Never writes a parameter.
    class UI_Timer : public juce::Timer
    {
    public:
        explicit UI_Timer(ZelRotaryAudioProcessorEditor* editor) : owner(editor) {}
        void timerCallback() override;

        // Frame of the louvre strip for a rotor phase in revolutions.
        // Phase 0.5 exactly gives numFrames, which draws nothing that tick.
        static int LouvreFrame(float phase, int numFrames);

        ZelRotaryAudioProcessorEditor* const owner;
    };

    explicit ZelRotaryAudioProcessorEditor(EditorHost& p);
    ~ZelRotaryAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override {}
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;

    // The host's scale (VST3 content scale, LV2 ui:scaleFactor). The editor
    // is shown at that scale times the size the user picked.
    void setScaleFactor(float newScale) override;

    // The user's size pick in percent (a menu on the editor's background);
    // the processor keeps it in its state.
    void SetUserSize(int percent);
    float GetScale() const { return hostScale * static_cast<float>(appliedSizePercent) / 100.0f; }
    float GetHostScale() const { return hostScale; }
    // The largest size the window holding the editor has room for (at least
    // the smallest size); the editor shows the pick up to it.
    void LimitSize(int percent);
    int WantedSize() const;

    // The size menu: its items and what a choice does.
    juce::PopupMenu BuildSizeMenu() const;
    void HandleSizeChoice(int percent);
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    // up != 0: next program, else previous; no wrap at either end.
    void ShiftProgram(int up);

    static constexpr int kWidth = 680;
    static constexpr int kHeight = 229;

    juce::TooltipWindow tooltipWindow{nullptr, 700};
    TooltipLook tooltipLookAndFeel;
    EditorHost& editorHost;
    // Before the controls: a knob dragged while the editor closes ends its
    // drag, and with it the gesture, in its destructor.
    EditGestures gestures{editorHost};
    // Before the buttons, which keep a pointer to it.
    KeyboardAccess::PressOnKeys buttonKeys;
    ProgramDisplay programLabel;
    FilmstripButton nextButton;
    FilmstripButton prevButton;
    FilmstripButton editButton;
    FilmstripButton helpButton;
    FilmstripToggleButton bypassButton;
    FilmstripSlider volumeKnob;
    FilmstripSlider driveKnob;
    FilmstripSlider reverbKnob;
    FilmstripSlider speedSwitch;
    ZelAboutScreen aboutScreen;
    Animation hornAnimation;
    Animation bassAnimation;
    std::unique_ptr<UI_Timer> uiTimer;
    EditWindowController editWindow{editorHost};
    FocusMark focusMark;

private:
    void CreateImgButton(FilmstripButton& button, int x, int y);
    void CreateImgKnob(int paramIndex, FilmstripSlider& knob, int x);
    void CreateAnimation(Animation& animation, int y);
    void CreateProgramLabel();
    void CreateBypassButton();
    void CreateSpeedSwitch();
    void SetTooltips();
    // The Tab cycle, the keys and what screen readers read of each control.
    void SetUpKeyboardAccess();
    // Titles and descriptions of the controls that show a parameter.
    void DescribeParameterControl(juce::Component& control, int index);

    void WriteSpeed(double switchValue);

    // The parameter a knob or the BYPASS button stands for, resolved once
    // where the control is made; -1 for any other control.
    void BindParameter(const juce::Component& control, int index);
    int ParameterOf(const juce::Component* control) const;
    struct ParameterControl
    {
        const juce::Component* control;
        int index;
    };
    ParameterControl parameterControls[4] = {};
    int numParameterControls = 0;

    // Shows the editor at the host's scale times the processor's size pick,
    // drawn from the pictures made for that scale; the edit window follows.
    void ApplyScale();
    // Gives every widget its strip of the given density (1 or 2).
    void LoadPictures(int density);
    // Some hosts' windows (jalv's) are not redrawn where a popup menu lay
    // once it closes: the whole window is drawn again when the number of
    // open popups falls.
    void RepaintAfterPopups();
    // At the mouse, or below the focused control when asked from the keys.
    void ShowSizeMenu(bool fromKeys);

    // Program navigation.
    void ShowProgramMenu();
    void SelectProgram(int index);
    void ShowProgramName(const juce::String& name);

    // The effect edit window: opened by EDIT, and kept in step by the timer
    // while it is open.
    using BasicWindow = ZelEditWindow;
    // From the keys (EDIT holds the focus then) the focus goes to the window's first control.
    void OpenEditWindow() { editWindow.Show(editButton.hasKeyboardFocus(false)); }
    void SyncEditWindow() { editWindow.Sync(); }

    // A click takes the keys from the control that had them. The click may
    // move the system's focus about first, and the window's peer then hands
    // the keys back to that control a moment later: it is taken back again.
    void globalFocusChanged(juce::Component* focused) override;
    bool controlHasKeys = false; // survives the moment the window has no focus
    juce::uint32 keysDroppedAt = 0;

    // When the edit window or a menu closes, the window system hands the
    // keys back to this window a moment later, and the framework gives them
    // to whatever held them when the window lost them. They go on to the
    // control that took them since (EDIT after Escape, HELP after the About
    // screen), and to the About screen while it shows.
    void focusGained(FocusChangeType cause) override;
    void GiveKeysTo(juce::Component& control);
    juce::Component::SafePointer<juce::Component> keysBelongTo;
    juce::uint32 keysGivenAt = 0;

    float hostScale = 1.0f;
    int appliedSizePercent = EditorSize::kDefault;
    int sizeLimitPercent = EditorSize::kLargest;
    int openPopups = 0;
    int popupRepaints = 0;
    int pictureDensity = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelRotaryAudioProcessorEditor)
};
