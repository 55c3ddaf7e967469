#pragma once

#include "SteppedSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A frame strip: equally sized pictures of one control in a single image.
// Every widget below keeps its own copy; the image itself is shared with the
// image cache.
struct Filmstrip
{
    // A null image leaves no frames but keeps the previous frame size.
    // `density`: pixels of the image per layout pixel (2 for the pictures
    // drawn for scales above 100 %).
    void Set(const juce::Image& strip, int frames, bool horizontal, int density = 1);

    // Draws frame k scaled into dest (layout pixels); nothing when k names
    // no frame.
    void DrawFrame(juce::Graphics& g, int k, juce::Rectangle<int> dest) const;

    // The size of one frame in layout pixels, whatever the density.
    juce::Rectangle<int> FrameBounds() const { return {frameWidth / density, frameHeight / density}; }

    juce::Image filmStrip;
    int numFrames = 0;
    bool isHorizontal = true;
    int frameWidth = 0; // in pixels of the image
    int frameHeight = 0;
    int density = 1;
};

// Push button: frame 1 while held down, else 0 (mouse-over is not shown).
class FilmstripButton : public juce::Button
{
public:
    FilmstripButton() : juce::Button({}) {}

    void SetImage(const juce::Image& strip, int frames, bool horizontal, int density = 1);
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

    Filmstrip strip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmstripButton)
};

// Toggle button drawn as frame 1 while on, else 0, whoever set the state.
class FilmstripToggleButton : public juce::ToggleButton
{
public:
    FilmstripToggleButton() = default;
    void SetImage(const juce::Image& strip, int frames, bool horizontal, int density = 1);
    void paint(juce::Graphics& g) override;

    Filmstrip strip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmstripToggleButton)
};

// Slider drawn as the frame its value selects across the range.
class FilmstripSlider : public SteppedSlider
{
public:
    FilmstripSlider() = default;
    void SetImage(const juce::Image& strip, int frames, bool horizontal, int density = 1);
    void paint(juce::Graphics& g) override;

    // (numFrames - 1) x the value's position in the range, truncated: the
    // maximum shows the last frame, never one past it.
    int FrameIndex() const;

    Filmstrip strip;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmstripSlider)
};

// A strip whose frame is chosen from outside (the louvre shine). Only a
// picture: screen readers do not see it.
class Animation : public juce::Component
{
public:
    Animation() { setAccessible(false); }
    void SetImage(const juce::Image& strip, int frames, bool horizontal, int density = 1);
    void paint(juce::Graphics& g) override;
    void resized() override {}

    Filmstrip strip;
    int currentFrame = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Animation)
};
