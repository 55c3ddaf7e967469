#include "ControlTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <tuple>

// The editor follows the host's scale times the user's size pick, drawn
// from pictures made for that scale, with its layout in layout pixels.
using namespace NALU52param;
using editortest::Detail;
using editortest::HostWindow;
using editortest::MouseOnWindow;

namespace
{
class EditorScale : public testing::Test
{
protected:
    void TearDown() override
    {
        host.reset();
        editor.reset();
    }

    ZelRotaryAudioProcessorEditor& Open(float hostScale, int pick = 100)
    {
        processor->SetEditorSizePercent(pick);
        editor = std::make_unique<ZelRotaryAudioProcessorEditor>(*processor);
        host = std::make_unique<HostWindow>(*editor);
        editor->setScaleFactor(hostScale);
        return *editor;
    }

    std::unique_ptr<ZelRotaryAudioProcessor> processor = editortest::MakeProcessor();
    std::unique_ptr<ZelRotaryAudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> host;
};
} // namespace

TEST_F(EditorScale, WindowIsTheLayoutTimesHostScaleTimesPick)
{
    struct Case
    {
        float hostScale;
        int pick;
        int width, height, density;
    };
    const Case cases[] = {
        {1.0f, 100, 680, 229, 1}, {2.0f, 100, 1360, 458, 2}, {1.5f, 100, 1020, 344, 2}, {1.0f, 150, 1020, 344, 2},
        {1.0f, 125, 850, 287, 2}, {2.0f, 150, 2040, 687, 2}, {0.75f, 100, 510, 172, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hostScale << " x " << c.pick << " %");
        auto& e = Open(c.hostScale, c.pick);
        EXPECT_EQ(host->getWidth(), c.width);
        EXPECT_EQ(host->getHeight(), c.height);
        EXPECT_FLOAT_EQ(e.GetScale(), c.hostScale * static_cast<float>(c.pick) / 100.0f);

        // The layout itself stays in layout pixels, drawn from the pictures
        // made for the scale.
        EXPECT_EQ(e.getLocalBounds(), juce::Rectangle<int>(680, 229));
        EXPECT_EQ(e.volumeKnob.getBounds(), juce::Rectangle<int>(274, 92, 32, 32));
        EXPECT_EQ(e.speedSwitch.getBounds(), juce::Rectangle<int>(274, 176, 120, 40));
        EXPECT_EQ(e.bassAnimation.getBounds(), juce::Rectangle<int>(0, 122, 680, 4));
        for (const Filmstrip* strip : {&e.volumeKnob.strip, &e.speedSwitch.strip, &e.bypassButton.strip,
                                       &e.nextButton.strip, &e.hornAnimation.strip})
        {
            EXPECT_EQ(strip->density, c.density);
            EXPECT_EQ(strip->filmStrip.getWidth(), strip->FrameBounds().getWidth() * c.density);
        }
        EXPECT_EQ(e.programLabel.getFont().getHeight(), 14.0f);
    }
}

TEST_F(EditorScale, AtTwiceTheSizeThePicturesHoldTheirOwnDetail)
{
    // The reference: the window at 100 %, enlarged by two as a host would.
    auto& small = Open(1.0f);
    const auto oneX = small.createComponentSnapshot(small.getLocalBounds());
    juce::Image enlarged(juce::Image::RGB, 1360, 458, true);
    {
        juce::Graphics g(enlarged);
        g.drawImage(oneX, enlarged.getBounds().toFloat());
    }

    Open(2.0f);
    const auto twoX = host->createComponentSnapshot(host->getLocalBounds());
    ASSERT_EQ(twoX.getWidth(), 1360);
    ASSERT_EQ(twoX.getHeight(), 458);
    const double ratio = Detail(twoX) / Detail(enlarged);
    RecordProperty("detail_ratio", juce::String(ratio, 2).toStdString());
    EXPECT_GE(ratio, 1.5) << "detail " << Detail(twoX) << " against " << Detail(enlarged);
}

TEST_F(EditorScale, ControlsAnswerWhereTheyAreDrawn)
{
    struct Case
    {
        float hostScale;
        juce::Point<float> knobCentre; // in the host's pixels
    };
    for (const Case& c : {Case{2.0f, {580.0f, 216.0f}}, Case{1.5f, {435.0f, 162.0f}}})
    {
        SCOPED_TRACE(c.hostScale);
        auto& e = Open(c.hostScale);
        MouseOnWindow mouse(*host);
        EXPECT_EQ(mouse.CentreOf(e.volumeKnob), c.knobCentre);
        const float before = Param(*processor, kVolume).getValue();

        // Where the knob would be at 100 % there is only the background.
        mouse.Drag({290.0f, 108.0f}, {290.0f, 60.0f});
        EXPECT_EQ(Param(*processor, kVolume).getValue(), before);

        // 32 host pixels up at 2x are 16 layout pixels: 16 / 128 of the range.
        mouse.Pause();
        mouse.Drag(c.knobCentre, c.knobCentre.translated(0.0f, -16.0f * c.hostScale));
        EXPECT_NEAR(Param(*processor, kVolume).getValue(), before + 0.125f, 1e-5f);

        // BYPASS, where it is drawn.
        mouse.Pause();
        mouse.Click(mouse.CentreOf(e.bypassButton));
        EXPECT_EQ(Param(*processor, kBypass).getValue(), 1.0f);
        Param(*processor, kBypass).setValue(0.0f);
    }
}

TEST_F(EditorScale, TooltipsAreShownAtTheEditorsScale)
{
    // The framework's tooltip window takes the scale of the component under
    // the mouse. When a tip appears on hovering is the framework's timing
    // and follows the machine's real pointer (which Wine and other tests on
    // the same display move), so the scale is checked where it comes from.
    auto& e = Open(2.0f);
    for (juce::Component* c :
         {static_cast<juce::Component*>(&e.bypassButton), static_cast<juce::Component*>(&e.volumeKnob),
          static_cast<juce::Component*>(&e.programLabel)})
        EXPECT_FLOAT_EQ(juce::Component::getApproximateScaleFactorForComponent(c), 2.0f);
}

TEST_F(EditorScale, EditOpensTheEditWindowAtTheSameScale)
{
    struct Case
    {
        float hostScale;
        int pick;
        int minWidth, minHeight;
    };
    const Case cases[] = {
        {2.0f, 100, 1360, 1016}, {1.5f, 100, 1020, 762}, {1.0f, 100, 680, 508}, {1.0f, 200, 1360, 1016}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.hostScale << " x " << c.pick << " %");
        auto& e = Open(c.hostScale, c.pick);
        MouseOnWindow mouse(*host);
        mouse.Click(mouse.CentreOf(e.editButton));
        auto* window = e.editWindow.GetWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->getPeer(), nullptr);
        const auto onScreen = window->getPeer()->getBounds();
        EXPECT_GE(onScreen.getWidth(), c.minWidth);
        EXPECT_GE(onScreen.getHeight(), c.minHeight);
        EXPECT_LT(onScreen.getWidth(), c.minWidth + 40);
        // Its layout stays in layout pixels.
        EXPECT_EQ(e.editWindow.GetPanel()->getBounds().getWidth(), 680);
        EXPECT_EQ(e.editWindow.GetPanel()->getBounds().getHeight(), 508);

        // Its controls answer where they are drawn.
        MouseOnWindow inWindow(*window);
        inWindow.Click(inWindow.CentreOf(*e.editWindow.GetPanel()->findChildWithID("rot_ms")));
        EXPECT_EQ(Param(*processor, kMemphisStyle).getValue(), 1.0f);
        Param(*processor, kMemphisStyle).setValue(0.0f);
    }
}

TEST_F(EditorScale, APickResizesTheOpenEditorAndItsEditWindow)
{
    auto& e = Open(1.0f);
    e.editButton.onClick();
    ASSERT_NE(e.editWindow.GetWindow(), nullptr);

    e.HandleSizeChoice(175);
    EXPECT_EQ(processor->EditorSizePercent(), 175);
    EXPECT_EQ(host->getWidth(), 1190);
    EXPECT_EQ(host->getHeight(), 401);
    auto* window = e.editWindow.GetWindow();
    ASSERT_NE(window, nullptr); // made anew at the new scale
    EXPECT_FLOAT_EQ(static_cast<juce::Component*>(window)->getDesktopScaleFactor(),
                    1.75f * juce::Desktop::getInstance().getGlobalScaleFactor());

    e.HandleSizeChoice(0); // the menu dismissed
    EXPECT_EQ(processor->EditorSizePercent(), 175);

    // The menu offers the five sizes and ticks the current one.
    const auto menu = e.BuildSizeMenu();
    std::vector<std::pair<int, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().itemID != 0)
            items.emplace_back(it.getItem().itemID, it.getItem().isTicked);
    const std::vector<std::pair<int, bool>> expected{
        {100, false}, {125, false}, {150, false}, {175, true}, {200, false}};
    EXPECT_EQ(items, expected);
}

TEST_F(EditorScale, OnlyARightClickOnTheBackgroundOpensTheSizeMenu)
{
    auto& e = Open(1.0f);
    const std::tuple<juce::Component*, bool, bool> presses[] = {
        {editor.get(), true, true},
        {editor.get(), false, false},
        {&e.volumeKnob, true, false},
        {&e.programLabel, true, true}, // the program list, as before
    };
    for (auto [target, rightButton, opensMenu] : presses)
    {
        const juce::Point<float> at{3.0f, 3.0f};
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys(rightButton ? juce::ModifierKeys::rightButtonModifier
                                                                    : juce::ModifierKeys::leftButtonModifier),
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, target, target, now, at, now, 1, false);
        e.mouseDown(press);
        EXPECT_EQ(juce::PopupMenu::dismissAllActiveMenus(), opensMenu) << target->getComponentID() << rightButton;
        editortest::PumpMessages(20);
    }
    EXPECT_EQ(processor->EditorSizePercent(), 100);
}

TEST_F(EditorScale, ThePickLivesInTheStateAndAnOpenEditorFollowsARestore)
{
    auto& e = Open(1.0f);
    e.SetUserSize(150);
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);

    // A new instance restores it, and its editor opens at that size.
    auto other = editortest::MakeProcessor();
    other->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    EXPECT_EQ(other->EditorSizePercent(), 150);
    {
        ZelRotaryAudioProcessorEditor reopened(*other);
        EXPECT_FLOAT_EQ(reopened.GetScale(), 1.5f);
    }

    // A state from before the pick existed restores at 100 %; the open
    // editor follows within a tick.
    juce::MemoryBlock old;
    other->SetEditorSizePercent(100);
    other->getStateInformation(old);
    processor->setStateInformation(old.getData(), static_cast<int>(old.getSize()));
    EXPECT_EQ(processor->EditorSizePercent(), 100);
    e.uiTimer->timerCallback();
    EXPECT_EQ(host->getWidth(), 680);
    EXPECT_EQ(host->getHeight(), 229);

    // A block that is no state leaves the pick alone.
    e.SetUserSize(200);
    processor->setStateInformation("garbage", 7);
    EXPECT_EQ(processor->EditorSizePercent(), 200);
}

TEST(EditorSizeSetting, TheSettingsFileGivesTheDefaultWithinItsRange)
{
    const std::pair<const char*, int> cases[] = {{"150", 150}, {"200", 200}, {"100", 100},  {"130", 130}, {"99", 100},
                                                 {"201", 100}, {"0", 100},   {"-150", 100}, {"x", 100},   {"", 100}};
    for (auto [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        TestDataFolder folder;
        folder.Write(Settings::kFileName,
                     juce::String("<KX7SETTINGS><SETTING ID=\"glb_esz\" Value=\"") + text + "\"/></KX7SETTINGS>");
        auto p = folder.MakeProcessor();
        EXPECT_EQ(p->GetSettings().editorSize, expected);
        EXPECT_EQ(p->EditorSizePercent(), expected);
        ZelRotaryAudioProcessorEditor e(*p);
        EXPECT_FLOAT_EQ(e.GetScale(), static_cast<float>(expected) / 100.0f);
    }
}
