#pragma once

#include "PluginEditor.h"

// What a host holds of the editor. The editor's size pick and the host's
// scale are a transform on the editor, which leaves alone the bounds that the
// framework's wrappers watch; the frame's bounds are the editor as drawn, so
// that each pick asks the host for a window of that size. A window larger
// than the editor shows it whole and centred on the background colour, never
// stretched; in a smaller one the editor takes the largest size that fits.
class ZelEditorFrame : public juce::AudioProcessorEditor
{
public:
    explicit ZelEditorFrame(EditorHost& p);

    // The editor draws itself at the host's scale from pictures made for it.
    void setScaleFactor(float newScale) override { editor.setScaleFactor(newScale); }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged(juce::Component* child) override;

    ZelRotaryAudioProcessorEditor editor;

private:
    // The editor as drawn, in the frame's pixels.
    juce::Rectangle<int> EditorArea() const;
    void Centre();
    // Where the editor goes, in its own pixels, to sit in the middle of
    // `spare` frame pixels.
    int LayoutOffset(int spare) const;

    bool placing = false;
};
