/*
 * Checks which frame the filmstrip widgets draw, and that the editor's pictures decode to sizes
 * their frame counts divide evenly. Most widget tests give a widget a numbered strip through
 * Place, change its value, state or frame, then call DrawnFrame, which renders it off screen and
 * reads the frame number back from one pixel. Nothing goes on the desktop and no messages are
 * pumped, so each render shows the state set just before it.
 */
#include "EditorTestSupport.h"
#include "editor/EditorImages.h"
#include "editor/Filmstrip.h"

#include <gtest/gtest.h>

using editortest::Render;

namespace
{
// A stacked strip whose frame k is filled with red = k, so a rendered pixel
// tells which frame was drawn.
juce::Image NumberedStrip(int frameWidth, int frameHeight, int frames)
{
    juce::Image strip(juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g(strip);
    for (int k = 0; k < frames; ++k)
    {
        // The colour is opaque, so frame 0, with red 0, still differs from an undrawn pixel by its
        // alpha. Red holds numbers up to 255 only; the longest strip here ends at frame 96.
        g.setColour(juce::Colour(static_cast<juce::uint8>(k), 200, 100));
        g.fillRect(0, k * frameHeight, frameWidth, frameHeight);
    }
    return strip;
}

// Frame drawn at the component's centre; -1 when nothing was drawn.
int DrawnFrame(juce::Component& c)
{
    // Render makes an image of at least 1 by 1, so a component without a size reads as a
    // transparent pixel and gives -1.
    const auto pixel = Render(c).getPixelAt(c.getWidth() / 2, c.getHeight() / 2);
    return pixel.getAlpha() == 0 ? -1 : pixel.getRed();
}

template <typename Widget>
void Place(Widget& w, const juce::Image& strip, int frames)
{
    // The image has to come first: FrameBounds is worked out from the strip, and the widget is
    // then exactly one frame large.
    w.SetImage(strip, frames, false);
    w.setBounds(w.strip.FrameBounds());
}
} // namespace

TEST(EditorFilmstrip, StackedStripTakesFrameSizeFromImage)
{
    Filmstrip strip;
    EXPECT_TRUE(strip.isHorizontal);
    strip.Set(juce::Image(juce::Image::ARGB, 59, 70, true), 2, false);
    EXPECT_EQ(strip.numFrames, 2);
    EXPECT_FALSE(strip.isHorizontal);
    EXPECT_EQ(strip.FrameBounds(), juce::Rectangle<int>(59, 35));

    // Integer division: a stray row at the bottom is never drawn.
    strip.Set(juce::Image(juce::Image::ARGB, 32, 3105, true), 97, false);
    // 97 frames of 32 rows use 3104 of the 3105 rows.
    EXPECT_EQ(strip.FrameBounds(), juce::Rectangle<int>(32, 32));
}

TEST(EditorFilmstrip, HorizontalStripDrawsFramesSideBySide)
{
    juce::Image strip(juce::Image::ARGB, 120, 40, true);
    // Only the middle frame, x from 40 to 79, is filled. Drawing frame 0 or 2 instead would give a
    // transparent centre and -1.
    strip.clear({40, 0, 40, 40}, juce::Colour(1, 200, 100));
    Animation a;
    a.SetImage(strip, 3, true);
    a.setBounds(a.strip.FrameBounds());
    EXPECT_EQ(a.getBounds(), juce::Rectangle<int>(40, 40));
    a.currentFrame = 1;
    EXPECT_EQ(DrawnFrame(a), 1);
}

TEST(EditorFilmstrip, NullImageLeavesEveryWidgetBlank)
{
    const auto check = [](auto& widget, const char* kind) {
        SCOPED_TRACE(kind);
        // A real strip goes in first, so that the null image has something to take away.
        Place(widget, NumberedStrip(20, 10, 2), 2);
        widget.SetImage({}, 2, false);
        EXPECT_EQ(widget.strip.numFrames, 0);
        EXPECT_EQ(widget.strip.FrameBounds(), juce::Rectangle<int>(20, 10)); // the previous size stays
        EXPECT_EQ(DrawnFrame(widget), -1);
    };
    FilmstripButton button;
    FilmstripToggleButton toggle;
    FilmstripSlider slider;
    Animation animation;
    check(button, "button");
    check(toggle, "toggle");
    check(slider, "slider");
    check(animation, "animation");

    // Never given a strip: no size, nothing drawn, no crash.
    FilmstripSlider bare;
    // The slider has no bounds either; Render's minimum size supplies the one pixel read below.
    EXPECT_EQ(bare.strip.FrameBounds(), juce::Rectangle<int>());
    EXPECT_EQ(Render(bare).getPixelAt(0, 0).getAlpha(), 0);
}

TEST(EditorFilmstrip, SliderFrameFollowsValueAcrossRange)
{
    struct Case
    {
        int frames;
        double interval;
        double value;
        int frame;
    };
    // The frame is value * (frames - 1), cut down and not rounded: 0.999 * 96 = 95.904 gives 95,
    // so the last frame appears only at the very end of the range.
    const Case cases[] = {
        {97, 0.0, 0.0, 0}, {97, 0.0, 0.5, 48}, {97, 0.0, 0.999, 95}, {97, 0.0, 1.0, 96},
        {3, 0.5, 0.0, 0},  {3, 0.5, 0.5, 1},   {3, 0.5, 1.0, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.value);
        FilmstripSlider slider;
        // Render paints children too, and a text box could cover the pixel that DrawnFrame reads.
        slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        // The range is set before the value because a slider clamps its value to the range.
        slider.setRange(0.0, 1.0, c.interval);
        Place(slider, NumberedStrip(12, 8, c.frames), c.frames);
        slider.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(slider.FrameIndex(), c.frame);
        EXPECT_EQ(DrawnFrame(slider), c.frame);
    }
}

TEST(EditorFilmstrip, ButtonShowsPressedFrameOnlyWhileDown)
{
    FilmstripButton button;
    Place(button, NumberedStrip(20, 10, 2), 2);
    const std::pair<juce::Button::ButtonState, int> cases[] = {
        {juce::Button::buttonNormal, 0}, {juce::Button::buttonOver, 0}, {juce::Button::buttonDown, 1}};
    for (auto [state, frame] : cases)
    {
        button.setState(state);
        EXPECT_EQ(DrawnFrame(button), frame) << state;
    }
}

TEST(EditorFilmstrip, ToggleShowsLitFrameWhateverSetTheState)
{
    FilmstripToggleButton toggle;
    Place(toggle, NumberedStrip(20, 10, 2), 2);
    EXPECT_EQ(DrawnFrame(toggle), 0);
    toggle.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(DrawnFrame(toggle), 1);
    toggle.setState(juce::Button::buttonDown); // pressing alone shows nothing new
    toggle.setToggleState(false, juce::dontSendNotification);
    // The button is still down here, so the frame follows the toggle state and not the press.
    EXPECT_EQ(DrawnFrame(toggle), 0);
}

TEST(EditorFilmstrip, AnimationDrawsOnlyFramesInsideTheStrip)
{
    Animation a;
    Place(a, NumberedStrip(30, 4, 73), 73);
    EXPECT_EQ(a.currentFrame, 0);
    for (int frame : {0, 1, 37, 72})
    {
        a.currentFrame = frame;
        EXPECT_EQ(DrawnFrame(a), frame);
    }
    // The first index outside each end of the 73 frames; the expected -1 means a blank widget.
    for (int frame : {-1, 73})
    {
        a.currentFrame = frame;
        EXPECT_EQ(DrawnFrame(a), -1) << frame;
    }
    // A frame other than 0, so that the reset by SetImage shows.
    a.currentFrame = 5;
    a.SetImage({}, 73, false);
    EXPECT_EQ(a.currentFrame, 0);
}

TEST(EditorImages, EveryPictureDecodesWithItsStripSize)
{
    struct Case
    {
        EditorImage image;
        int width, height, frames;
    };
    const Case cases[] = {
        {EditorImage::louvreShine, 680, 292, 73}, {EditorImage::knob, 32, 3104, 97},
        {EditorImage::about, 680, 229, 1},        {EditorImage::background, 680, 229, 1},
        {EditorImage::bypass, 59, 70, 2},         {EditorImage::edit, 59, 70, 2},
        {EditorImage::help, 59, 70, 2},           {EditorImage::downArrow, 46, 52, 2},
        {EditorImage::upArrow, 46, 46, 2},        {EditorImage::speedLever, 120, 120, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.image));
        const auto image = LoadEditorImage(c.image);
        // Stops the whole test at a picture that fails to decode, since its sizes would mean
        // nothing.
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
        // The frames are stacked, so the height must divide without a remainder: 292 / 73 = 4 rows
        // each for louvreShine.
        EXPECT_EQ(image.getHeight() % c.frames, 0);
    }
}
