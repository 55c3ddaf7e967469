#include "ControlTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

// Where the tooltips of the program arrows appear: never over the program
// name they are about, wherever the editor sits on the screen.
namespace
{
struct Placement
{
    const char* where;
    juce::Point<int> editorOnScreen;
};
} // namespace

TEST(EditorTooltip, TheProgramArrowsTipsLeaveTheProgramNameVisible)
{
    auto processor = editortest::MakeProcessor();
    ZelRotaryAudioProcessorEditor editor(*processor);
    const juce::Rectangle<int> screen(0, 0, 1920, 1080);
    const Placement placements[] = {
        {"top left", {0, 0}},
        {"middle", {620, 420}},
        {"right half", {1100, 200}},
        {"bottom right", {1240, 851}},
    };
    for (const auto& p : placements)
    {
        const auto nameOnScreen = editor.programLabel.getBounds() + p.editorOnScreen;
        for (juce::Button* arrow :
             {static_cast<juce::Button*>(&editor.nextButton), static_cast<juce::Button*>(&editor.prevButton)})
        {
            SCOPED_TRACE(testing::Message() << p.where << ", " << arrow->getTooltip());
            // The mouse anywhere on the arrow.
            const auto onArrow = arrow->getBounds() + p.editorOnScreen;
            for (auto mouse :
                 {onArrow.getCentre(), onArrow.getTopLeft(), onArrow.getBottomRight() - juce::Point<int>(1, 1)})
            {
                const auto tip = editor.tooltipLookAndFeel.getTooltipBounds(arrow->getTooltip(), mouse, screen);
                EXPECT_FALSE(tip.intersects(nameOnScreen))
                    << "tip " << tip.toString() << " name " << nameOnScreen.toString();
                EXPECT_TRUE(screen.contains(tip));
                EXPECT_FALSE(tip.contains(mouse));
                EXPECT_GT(tip.getWidth(), 100); // the whole text, as the framework sizes it
            }
        }
    }
}
