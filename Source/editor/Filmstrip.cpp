/*
 * Cuts one picture into equal frames and draws one of them for each widget. The widgets differ in
 * how they choose the frame: from the pressed state, the toggle state, the slider's value or a
 * stored index. Range checks are left to DrawFrame, so a widget without a usable strip paints
 * nothing.
 */
#include "Filmstrip.h"

void Filmstrip::Set(const juce::Image& strip, int frames, bool horizontal, int pixelsPerUnit)
{
    filmStrip = strip;
    if (!strip.isValid() || frames <= 0)
    {
        // With a count of zero DrawFrame turns down every index, so the old frame sizes may stay.
        numFrames = 0;
        return;
    }
    numFrames = frames;
    isHorizontal = horizontal;
    density = juce::jmax(1, pixelsPerUnit);
    // Whole division: 97 frames in a strip 3104 pixels long are 32 each, and any remainder at the
    // end is not drawn.
    frameWidth = horizontal ? strip.getWidth() / frames : strip.getWidth();
    frameHeight = horizontal ? strip.getHeight() : strip.getHeight() / frames;
}

void Filmstrip::DrawFrame(juce::Graphics& g, int k, juce::Rectangle<int> dest) const
{
    if (!filmStrip.isValid() || k < 0 || k >= numFrames)
        return;
    const int sourceX = isHorizontal ? k * frameWidth : 0;
    const int sourceY = isHorizontal ? 0 : k * frameHeight;
    g.drawImage(filmStrip, dest.getX(), dest.getY(), dest.getWidth(), dest.getHeight(), sourceX, sourceY, frameWidth,
                frameHeight);
}

void FilmstripButton::SetImage(const juce::Image& image, int frames, bool horizontal, int density)
{
    strip.Set(image, frames, horizontal, density);
    repaint();
}

void FilmstripButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    // The pressed picture is frame 1, so a strip of one frame draws nothing while the button is
    // down.
    strip.DrawFrame(g, isButtonDown ? 1 : 0, strip.FrameBounds());
}

void FilmstripToggleButton::SetImage(const juce::Image& image, int frames, bool horizontal, int density)
{
    strip.Set(image, frames, horizontal, density);
    repaint();
}

void FilmstripToggleButton::paint(juce::Graphics& g)
{
    strip.DrawFrame(g, getToggleState() ? 1 : 0, strip.FrameBounds());
}

void FilmstripSlider::SetImage(const juce::Image& image, int frames, bool horizontal, int density)
{
    strip.Set(image, frames, horizontal, density);
    repaint();
}

int FilmstripSlider::FrameIndex() const
{
    const double span = getMaximum() - getMinimum();
    const double pos = span > 0.0 ? (getValue() - getMinimum()) / span : 0.0;
    // Rounds down, so the last frame appears only at the maximum: with 97 frames and a range of 0
    // to 127, 126 gives 95 and 127 gives 96.
    return static_cast<int>((strip.numFrames - 1) * pos);
}

void FilmstripSlider::paint(juce::Graphics& g)
{
    // A value box below the knob takes its height off both sides, keeping
    // a square knob square.
    const int inset = getTextBoxPosition() == juce::Slider::TextBoxBelow ? getTextBoxHeight() : 0;
    strip.DrawFrame(g, FrameIndex(), {getWidth() - inset, getHeight() - inset});
}

void Animation::SetImage(const juce::Image& image, int frames, bool horizontal, int density)
{
    strip.Set(image, frames, horizontal, density);
    // The new strip may have fewer frames than the old index needs.
    currentFrame = 0;
    repaint();
}

void Animation::paint(juce::Graphics& g)
{
    strip.DrawFrame(g, currentFrame, strip.FrameBounds());
}
