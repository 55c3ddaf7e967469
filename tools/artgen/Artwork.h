// The editor's images and where their widgets sit in the 680 x 229 window.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
using juce::Image;
using juce::Rectangle;

namespace layout
{
constexpr int windowW = 680, windowH = 229;
constexpr int barH = 58; // dark top bar
const Rectangle<int> programLabel{270, 14, 140, 28};
const Rectangle<int> nextButton{424, 4, 46, 23};
const Rectangle<int> prevButton{424, 28, 46, 26};
const Rectangle<int> editButton{483, 10, 59, 35};
const Rectangle<int> bypassButton{543, 10, 59, 35};
const Rectangle<int> helpButton{603, 10, 59, 35};
constexpr int knobX[3] = {274, 324, 374};
constexpr int knobY = 92, knobSize = 32;
const Rectangle<int> speedSwitch{274, 176, 120, 40};
constexpr int hornStripY = 92, bassStripY = 122, stripH = 4;

// Louvre openings: a left and a right slot at each rotor's height.
constexpr int louvreLeftX0 = 22, louvreLeftX1 = 246;
constexpr int louvreRightX0 = 434, louvreRightX1 = 658;
constexpr int louvreH = 16;
// Control plate between the louvres.
const Rectangle<int> plate{258, 68, 164, 154};

// Lever positions inside a switch frame (SLOW, STOP, FAST).
constexpr int leverX[3] = {24, 60, 96};
constexpr int leverY = 13;
} // namespace layout

namespace frames
{
constexpr int louvre = 73, knob = 97, button = 2, lever = 3;
}

// Each picture is drawn at `scale` pixels per layout pixel (1 or 2) by the
// same drawing code, so the 2x picture is the 1x one with more detail.
Image makeBackground(int scale);
Image makeAbout(int scale);
Image makeLouvreStrip(int scale);
Image makeKnobStrip(int scale);
Image makeSwitchStrip(int scale);
Image makeArrowStrip(bool up, int scale);
enum class ButtonKind
{
    edit,
    bypass,
    help
};
Image makeButtonStrip(ButtonKind kind, int scale);

// The application icon of the desktop entry: the about picture's emblem on a
// wooden tile, size pixels square.
Image makeIcon(int size);

// One frame of a vertically stacked strip.
Image frameOf(const Image& strip, int numFrames, int index);

} // namespace artwork
