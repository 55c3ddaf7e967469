#pragma once

#include "EditorHost.h"
#include "params/ParamTables.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <bitset>

// The one way the editor's controls change a parameter: every edit reaches
// the host inside a change gesture of that parameter, one begin and one end
// per parameter per interaction, as hosts need for touch automation and undo.
// An interaction is one drag of a watched slider, as the slider announces it
// (double-click resets, wheel steps and typed values come with the same
// announcement); an edit outside one, such as a toggle's click, is a gesture
// of its own. A gesture begins with its parameter's first edit, so a click
// that changes nothing tells the host nothing.
class EditGestures : private juce::Slider::Listener
{
public:
    explicit EditGestures(EditorHost& owner) : editorHost(owner) {}

    // Ends any gesture still open. Watched sliders that are still alive
    // keep a pointer to this object: declare it before them.
    ~EditGestures() override { EndAll(); }

    // A drag of this slider is one interaction.
    void Watch(juce::Slider& slider) { slider.addListener(this); }

    // Sets the parameter's normalised value and tells the host, inside the
    // parameter's gesture.
    void Write(int index, float value);

private:
    void sliderValueChanged(juce::Slider*) override {}
    void sliderDragStarted(juce::Slider*) override { ++interactions; }
    void sliderDragEnded(juce::Slider*) override;
    void EndAll();

    EditorHost& editorHost;
    std::bitset<NALU52param::kNumParams> open;
    // Drag announcements can nest (a double-click inside a press); only the
    // outermost end closes the gestures.
    int interactions = 0;

    JUCE_DECLARE_NON_COPYABLE(EditGestures)
};
