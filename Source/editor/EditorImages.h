#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded pictures of the editor, by role.
enum class EditorImage
{
    louvreShine, // 73 frames of 680 x 4
    knob,        // 97 frames of 32 x 32
    about,       // 680 x 229
    background,  // 680 x 229
    bypass,      // 2 frames of 59 x 35: off, lit
    edit,        // 2 frames of 59 x 35: up, pressed
    help,        // 2 frames of 59 x 35: up, pressed
    downArrow,   // 2 frames of 46 x 26: up, pressed
    upArrow,     // 2 frames of 46 x 23: up, pressed
    speedLever   // 3 frames of 120 x 40: SLOW, STOP, FAST
};

// Every picture exists at 1 and at 2 pixels per layout pixel; the editor
// draws from the 2x ones whenever it is shown larger than 100 %.
int PictureDensityFor(float scale);

// Decoded once through the image cache. A picture that is missing or does
// not decode gives an invalid image, which every widget draws as nothing.
juce::Image LoadEditorImage(EditorImage which, int density = 1);

// Draws a picture of the given density over `area`, given in layout pixels.
void DrawPicture(juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> area);
