#pragma once

#include "EditGestures.h"
#include "FocusMark.h"
#include "KeyboardAccess.h"
#include "EditorHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Content of the effect edit window: every rotary and reverb parameter that
// has no control on the main window, in two columns under group headings,
// as a slider with a value box or as a toggle. Reads and writes parameter
// values through the EditorHost only. Its controls form a Tab cycle of their
// own, in layout order, and tell screen readers what they are.
class EditPanel : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    explicit EditPanel(EditorHost& editorHost);
    ~EditPanel() override;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override {}
    void sliderValueChanged(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    // Shows the current parameter values on every control without
    // notifying anyone; run by the editor's timer while the window exists.
    void SyncWithParameters();

    // The first control of the Tab cycle, or the last.
    juce::Component* ControlAtEnd(bool first);

    const juce::OwnedArray<juce::Label>& GetLabels() const { return labels; }
    const juce::OwnedArray<juce::ToggleButton>& GetToggles() const { return toggles; }
    const juce::OwnedArray<juce::Slider>& GetSliders() const { return sliders; }

private:
    void CreateParameter(int index, const juce::String& group, const juce::String& id, const juce::String& name,
                         int maxValue);
    void CreateHeading(const juce::String& group);
    void CreateToggle(int index, const juce::String& id, const juce::String& name);
    void CreateSlider(int index, const juce::String& id, const juce::String& name, int maxValue);
    void AdvanceCursor();
    juce::Point<int> CursorPosition() const { return {340 * column + 120, 28 * row + 20}; }

    // The parameter a control of the panel stands for, resolved once where
    // the control is made; -1 for any other control.
    int ParameterOf(const juce::Component* control) const;

    EditorHost& editorHost;
    // The rows the panel considers and writes; BYPASS and Volume come before.
    const int firstParam = NALU52param::kRotaryOn;
    const int lastParam = NALU52param::kNumParams - 1;
    const int rowsPerColumn = 17;
    int row = 0;
    int column = 0;
    int itemCount = 0;
    int panelWidth = 0;
    int panelHeight = 0;
    int focusOrder = 0;
    juce::String currentGroup;
    juce::LookAndFeel_V4 panelLookAndFeel;
    // Before the controls, which are deleted first (see the destructor).
    EditGestures gestures{editorHost};
    KeyboardAccess::PressOnKeys toggleKeys;
    juce::OwnedArray<juce::Label> labels;
    juce::OwnedArray<juce::ToggleButton> toggles;
    juce::OwnedArray<juce::Slider> sliders;
    // The parameter of each toggle and slider, in the order of the arrays.
    std::vector<int> toggleParams;
    std::vector<int> sliderParams;
    FocusMark focusMark;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditPanel)
};
