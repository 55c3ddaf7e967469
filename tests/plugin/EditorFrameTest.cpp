#include "EditorTestSupport.h"
#include "editor/EditorFrame.h"
#include "editor/EditorImages.h"

#include <gtest/gtest.h>

// The frame a host holds: its bounds are the editor as drawn, so that a size
// pick reaches the host; a larger window centres the editor unstretched, a
// smaller one gets the largest size that fits.
using editortest::HostWindow;
using editortest::Render;

namespace
{
class EditorFrame : public testing::Test
{
protected:
    juce::Rectangle<int> Drawn() const
    {
        return frame->getLocalArea(&frame->editor, frame->editor.getLocalBounds().toFloat())
            .getSmallestIntegerContainer();
    }

    std::unique_ptr<ZelRotaryAudioProcessor> processor = editortest::MakeProcessor();
    std::unique_ptr<ZelEditorFrame> frame = std::make_unique<ZelEditorFrame>(*processor);
};

bool SamePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace

TEST_F(EditorFrame, EachPickGivesTheHostAWindowOfThatSize)
{
    HostWindow host(*frame);
    struct Case
    {
        float hostScale;
        int pick, width, height;
    };
    // Back down to 100 % as well: a smaller pick shrinks the window again.
    const Case cases[] = {{1.0f, 125, 850, 287},  {1.0f, 150, 1020, 344}, {1.0f, 175, 1190, 401},
                          {1.0f, 200, 1360, 458}, {1.0f, 100, 680, 229},  {2.0f, 100, 1360, 458},
                          {2.0f, 150, 2040, 687}, {1.5f, 100, 1020, 344}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hostScale << " x " << c.pick << " %");
        frame->setScaleFactor(c.hostScale);
        frame->editor.HandleSizeChoice(c.pick);
        EXPECT_EQ(frame->getBounds(), juce::Rectangle<int>(c.width, c.height));
        EXPECT_EQ(host.getBounds().getWidth(), c.width);
        EXPECT_EQ(host.getBounds().getHeight(), c.height);
        EXPECT_EQ(Drawn(), frame->getLocalBounds());
        EXPECT_FLOAT_EQ(frame->editor.GetScale(), c.hostScale * static_cast<float>(c.pick) / 100.0f);
        // The frame itself is not scaled: the wrappers see its bounds.
        EXPECT_TRUE(frame->getTransform().isIdentity());
    }
}

TEST_F(EditorFrame, AWindowOfTheEditorsSizeShowsTheEditorAsDrawnAlone)
{
    for (int pick : {100, 150, 200})
    {
        SCOPED_TRACE(pick);
        frame->editor.HandleSizeChoice(pick);
        // New pictures start the louvres' shine at its first frame until the
        // next tick; the editor made anew has had its first tick.
        frame->editor.uiTimer->timerCallback();
        ZelRotaryAudioProcessorEditor alone(*processor);
        HostWindow host(alone);
        // Both drawn into pictures with alpha, compared where the editor
        // covers whole pixels: its last column and row blend with what lies
        // under them, the frame's colour or nothing.
        const juce::Rectangle<int> whole(680 * pick / 100 - 1, 229 * pick / 100 - 1);
        EXPECT_TRUE(SamePixels(Render(*frame).getClippedImage(whole), Render(host).getClippedImage(whole)));
    }
}

TEST_F(EditorFrame, ALargerWindowShowsTheEditorWholeAndCentred)
{
    const juce::Rectangle<int> cases[] = {{1000, 500}, {681, 300}, {1500, 229}};
    for (auto window : cases)
    {
        SCOPED_TRACE(window.toString());
        frame->setBounds(window);
        const auto drawn = Drawn();
        EXPECT_EQ(drawn.getWidth(), 680); // never stretched
        EXPECT_EQ(drawn.getHeight(), 229);
        EXPECT_NEAR(drawn.getCentreX(), window.getCentreX(), 1);
        EXPECT_NEAR(drawn.getCentreY(), window.getCentreY(), 1);
        EXPECT_EQ(processor->EditorSizePercent(), 100);

        // The picture inside is the editor's own; around it, the background
        // colour.
        const auto picture = frame->createComponentSnapshot(frame->getLocalBounds());
        EXPECT_TRUE(
            SamePixels(picture.getClippedImage(drawn), Render(frame->editor).convertedToFormat(picture.getFormat())));
        const auto background = LoadEditorImage(EditorImage::background).getPixelAt(0, 0);
        if (drawn.getX() > 0)
        {
            EXPECT_EQ(picture.getPixelAt(0, window.getHeight() / 2), background);
        }
        if (drawn.getY() > 0)
        {
            EXPECT_EQ(picture.getPixelAt(window.getWidth() / 2, 0), background);
        }
    }
}

TEST_F(EditorFrame, ASmallerWindowGetsTheLargestSizeThatFits)
{
    frame->editor.HandleSizeChoice(200);
    struct Case
    {
        juce::Rectangle<int> window;
        int applied;
    };
    // Width-bound, height-bound, then room again, then less than the
    // smallest size (which stays, cut off).
    const Case cases[] = {{{1000, 458}, 147}, {{1360, 400}, 174}, {{1360, 458}, 200}, {{600, 200}, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.window.toString());
        frame->setBounds(c.window);
        EXPECT_FLOAT_EQ(frame->editor.GetScale(), static_cast<float>(c.applied) / 100.0f);
        if (c.applied > 100)
        {
            EXPECT_TRUE(c.window.contains(Drawn()));
        }
        // The pick stays: the window only lacks the room for it.
        EXPECT_EQ(processor->EditorSizePercent(), 200);
        frame->editor.uiTimer->timerCallback();
        EXPECT_FLOAT_EQ(frame->editor.GetScale(), static_cast<float>(c.applied) / 100.0f);
    }

    // A new pick asks for its own size again.
    frame->setSize(1000, 458);
    frame->editor.HandleSizeChoice(175);
    EXPECT_EQ(frame->getBounds().getWidth(), 1190);
    EXPECT_FLOAT_EQ(frame->editor.GetScale(), 1.75f);
}
