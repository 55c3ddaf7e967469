/*
 * Checks the plugin editor against a live processor, from its layout and control setup to its
 * menus, program stepping and edit window. Data is followed both ways: a moved control must change
 * its parameter and show up in the listener's change log, while a parameter set directly must
 * reach the control through the editor's timer without being logged. Most tests share a fixture
 * holding one processor, one editor and that log; those that need the processor prepared before
 * the editor opens build their own. Some steps call the timer or click callback directly, and
 * others pump the message loop because the framework delivers the event later.
 */
#include "EditorTestSupport.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

using namespace NALU52param;
using editortest::HostLog;
using editortest::PumpMessages;

namespace
{
// Members are built in declaration order, so the processor must stay above the editor that is
// constructed from it. The editor exists before SetUp adds the listener, so nothing reported
// during its construction appears in the log and each test starts with an empty one.
class Editor : public testing::Test
{
protected:
    std::unique_ptr<ZelRotaryAudioProcessor> processor = editortest::MakeProcessor();
    std::unique_ptr<ZelRotaryAudioProcessorEditor> editor = std::make_unique<ZelRotaryAudioProcessorEditor>(*processor);
    HostLog host;

    void SetUp() override { processor->addListener(&host); }
    void TearDown() override
    {
        // The editor goes while the processor it refers to is still there; after a test that has
        // already closed it, this reset does nothing. The listener must be removed here because
        // the log is destroyed before the processor, which would otherwise keep a pointer to it.
        editor.reset();
        processor->removeListener(&host);
    }

    float Value(int index) const { return Param(*processor, index).getValue(); }
};

// Gives an empty string both for a component that has no tooltip text and for one that is no
// tooltip client at all, so an empty entry in the table covers either.
juce::String TooltipOf(juce::Component& c)
{
    auto* client = dynamic_cast<juce::TooltipClient*>(&c);
    return client != nullptr ? client->getTooltip() : juce::String();
}
} // namespace

TEST_F(Editor, ControlsSitWhereTheLayoutPutsThem)
{
    // One row per direct child of the editor. The order of the rows matters, as the row number is
    // also the expected child index, from the back to the front.
    struct Case
    {
        const char* name;
        juce::Component& control;
        juce::Rectangle<int> bounds;
        const char* componentId;
        const char* tooltip;
        bool pointingHand;
    };
    auto& e = *editor;
    const Case cases[] = {
        {"hornAnimation", e.hornAnimation, {0, 92, 680, 4}, "", "", false},
        {"bassAnimation", e.bassAnimation, {0, 122, 680, 4}, "", "", false},
        {"nextButton", e.nextButton, {424, 4, 46, 23}, "", "Recall next preset.", true},
        {"prevButton", e.prevButton, {424, 28, 46, 26}, "", "Recall previous preset.", true},
        {"programLabel", e.programLabel, {270, 14, 140, 28}, "", "Click to open the Program list.", true},
        {"editButton", e.editButton, {483, 10, 59, 35}, "", "Click to open the Effect Edit Window.", true},
        {"bypassButton", e.bypassButton, {543, 10, 59, 35}, "glb_byp", "Set the whole effect in bypass mode.", false},
        {"helpButton", e.helpButton, {603, 10, 59, 35}, "", "Click for an helpful menu.", true},
        {"volumeKnob", e.volumeKnob, {274, 92, 32, 32}, "veq_vol", "", false},
        {"driveKnob", e.driveKnob, {324, 92, 32, 32}, "rot_dr", "", false},
        {"reverbKnob", e.reverbKnob, {374, 92, 32, 32}, "rev_lv", "", false},
        {"speedSwitch", e.speedSwitch, {274, 176, 120, 40}, "rot_sf", "", false},
        {"aboutScreen", e.aboutScreen, {0, 0, 680, 229}, "", "", false},
    };

    EXPECT_EQ(e.getWidth(), 680);
    EXPECT_EQ(e.getHeight(), 229);
    EXPECT_FALSE(e.isResizable());
    // The count is exact, so a child added to the editor needs a row here too. It stops the test
    // on a mismatch because the loop pairs rows and children by index.
    ASSERT_EQ(e.getNumChildComponents(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.getChildComponent(i), &c.control) << "stacking order";
        EXPECT_EQ(c.control.getBounds(), c.bounds);
        EXPECT_EQ(c.control.getComponentID(), c.componentId);
        EXPECT_EQ(TooltipOf(c.control), c.tooltip);
        EXPECT_EQ(c.control.getMouseCursor() == juce::MouseCursor::PointingHandCursor, c.pointingHand);
        // This reads the component's own visible flag, so it works without the editor being on
        // screen. The about screen covers the whole editor as the frontmost child and must
        // therefore start hidden.
        EXPECT_EQ(c.control.isVisible(), &c.control != &e.aboutScreen);
    }
}

TEST_F(Editor, ControlsAreSetUpForTheirRoles)
{
    for (auto* knob : {&editor->volumeKnob, &editor->driveKnob, &editor->reverbKnob})
    {
        SCOPED_TRACE(knob->getComponentID());
        EXPECT_EQ(knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ(knob->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ(knob->getRange(), juce::Range<double>(0.0, 1.0));
        // An interval of zero leaves the knob continuous, with no snapping.
        EXPECT_EQ(knob->getInterval(), 0.0);
        EXPECT_EQ(knob->getMouseDragSensitivity(), 128);
        EXPECT_EQ(knob->strip.numFrames, 97);
    }
    auto& lever = editor->speedSwitch;
    EXPECT_EQ(lever.getSliderStyle(), juce::Slider::RotaryHorizontalDrag);
    // Steps of 0.5 leave the lever three positions, 0, 0.5 and 1, matching the three frames of its
    // strip.
    EXPECT_EQ(lever.getInterval(), 0.5);
    EXPECT_EQ(lever.getMouseDragSensitivity(), 40);
    EXPECT_EQ(lever.strip.numFrames, 3);
    EXPECT_EQ(editor->hornAnimation.strip.numFrames, 73);

    EXPECT_EQ(editor->programLabel.findColour(juce::Label::textColourId), juce::Colour(0xffabab2a));
    EXPECT_EQ(editor->programLabel.getFont().getHeight(), 14.0f);
    EXPECT_TRUE(editor->programLabel.getFont().isBold());
    EXPECT_FALSE(editor->programLabel.isEditable());

    // Only the tooltip window carries the yellow tooltip colours.
    const std::pair<int, juce::uint32> tooltipColours[] = {{juce::TooltipWindow::backgroundColourId, 0xffe2dd20},
                                                           {juce::TooltipWindow::textColourId, 0xff101010},
                                                           {juce::TooltipWindow::outlineColourId, 0xff2d0f02}};
    for (auto [id, argb] : tooltipColours)
    {
        EXPECT_EQ(editor->tooltipWindow.findColour(id), juce::Colour(argb)) << id;
        // A component without a colour of its own takes it from the look and feel, so setting
        // these colours there or on the editor, rather than on the tooltip window, would show up
        // here.
        EXPECT_NE(editor->findColour(id), juce::Colour(argb)) << id;
    }
}

TEST_F(Editor, KnobsWriteTheirParameterAndTellTheHost)
{
    const std::pair<FilmstripSlider*, int> knobs[] = {
        {&editor->volumeKnob, kVolume}, {&editor->driveKnob, kDrive}, {&editor->reverbKnob, kReverbLevel}};
    for (auto [knob, index] : knobs)
    {
        SCOPED_TRACE(index);
        host.changes.clear();
        // The synchronous notification runs the slider's callbacks before setValue returns, so the
        // parameter and the log can be checked at once.
        knob->setValue(0.75, juce::sendNotificationSync);
        EXPECT_EQ(Value(index), 0.75f);
        // On a scale of 0 to 127, 0.75 is 95.25, which is held as 95.
        EXPECT_EQ(Param(*processor, index).IntegerValue(), 95);
        ASSERT_EQ(host.changes.size(), 1u);
        EXPECT_EQ(host.changes[0], std::make_pair(index, 0.75f));
    }
}

TEST_F(Editor, SpeedSwitchSetsTheBrakeBeforeTheSpeed)
{
    struct Case
    {
        double position;
        float runStop, slowFast;
    };
    // From SLOW at start: to STOP, FAST, back to SLOW, and STOP again.
    const Case cases[] = {{0.5, 1.0f, 0.0f}, {1.0, 0.0f, 1.0f}, {0.0, 0.0f, 0.0f}, {0.5, 1.0f, 0.0f}};
    // The rows build on each other. A slider does not notify when set to the value it already has,
    // so neighbouring rows need different positions.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        host.changes.clear();
        editor->speedSwitch.setValue(c.position, juce::sendNotificationSync);
        // Comparing the whole list fixes the order and the number of reports. Both parameters are
        // reported on every move, even an unchanged one: going from 1.0 to 0.0 leaves the brake at
        // 0 but still lists it first.
        const std::vector<std::pair<int, float>> expected{{kRunStop, c.runStop}, {kSlowFast, c.slowFast}};
        EXPECT_EQ(host.changes, expected);
        EXPECT_EQ(Value(kRunStop), c.runStop);
        EXPECT_EQ(Value(kSlowFast), c.slowFast);
    }
}

TEST_F(Editor, BypassClickTogglesParameterZero)
{
    for (float expected : {1.0f, 0.0f})
    {
        host.changes.clear();
        editor->bypassButton.triggerClick();
        // triggerClick only posts the click, so the message loop has to run before its effect can
        // be seen.
        PumpMessages(20);
        EXPECT_EQ(editor->bypassButton.getToggleState(), expected == 1.0f);
        EXPECT_EQ(Value(kBypass), expected);
        // front() on an empty list is undefined, hence the assertion. Only the first report is
        // checked, so further ones may follow it.
        ASSERT_FALSE(host.changes.empty());
        EXPECT_EQ(host.changes.front(), std::make_pair(static_cast<int>(kBypass), expected));
    }
}

TEST_F(Editor, TimerShowsHostChangesWithinATickWithoutWritingBack)
{
    auto* const volume = &Param(*processor, kVolume);
    auto* const bypass = &Param(*processor, kBypass);
    volume->setValue(0.25f); // as the host automates: no notification
    bypass->setValue(1.0f);
    Param(*processor, kRunStop).setValue(0.0f);
    Param(*processor, kSlowFast).setValue(1.0f);

    // The timer fires every 50 ms, so 70 ms leaves room for one tick.
    PumpMessages(70);
    EXPECT_EQ(editor->volumeKnob.getValue(), 0.25);
    EXPECT_TRUE(editor->bypassButton.getToggleState());
    EXPECT_EQ(editor->speedSwitch.getValue(), 1.0);
    // Updating the controls must not trigger their callbacks, or the editor would echo the host's
    // own automation back to it.
    EXPECT_TRUE(host.changes.empty());
    EXPECT_EQ(volume->getValue(), 0.25f);
}

TEST_F(Editor, TimerMapsSwitchesToWhatTheControlsShow)
{
    struct Case
    {
        float runStop, slowFast, bypass;
        double lever;
        bool bypassLit;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.5, false}, {1.0f, 1.0f, 1.0f, 0.5, true},    // brake wins over fast
        {0.0f, 1.0f, 0.5f, 1.0, false}, {0.0f, 0.0f, 0.999f, 0.0, false}, // only exactly 1 lights bypass
        {0.6f, 0.9f, 1.0f, 0.0, true},                                    // below 1: running, not fast
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.runStop << "/" << c.slowFast << "/" << c.bypass);
        Param(*processor, kRunStop).setValue(c.runStop);
        Param(*processor, kSlowFast).setValue(c.slowFast);
        Param(*processor, kBypass).setValue(c.bypass);
        // Calling the tick directly keeps the rows independent of real time and of the message
        // loop.
        editor->uiTimer->timerCallback();
        EXPECT_EQ(editor->speedSwitch.getValue(), c.lever);
        EXPECT_EQ(editor->bypassButton.getToggleState(), c.bypassLit);
    }
    EXPECT_TRUE(host.changes.empty());
}

// Built without the fixture because the parameters have to be set before the editor is
// constructed. No messages are pumped, so the values seen come from the constructor and not from a
// timer tick.
TEST(EditorOpening, ShowsTheProcessorStateBeforeTheFirstPaint)
{
    auto processor = editortest::MakeProcessor();
    Param(*processor, kDrive).setValue(100.0f / 127.0f);
    Param(*processor, kRunStop).setValue(1.0f);
    ZelRotaryAudioProcessorEditor editor(*processor);
    EXPECT_EQ(editor.driveKnob.getValue(), static_cast<double>(100.0f / 127.0f));
    // With 97 frames the last index is 96, and 100/127 of 96 is 75.59; the expected 75 shows that
    // the fraction is dropped.
    EXPECT_EQ(editor.driveKnob.FrameIndex(), 75);
    EXPECT_EQ(editor.speedSwitch.getValue(), 0.5);
    EXPECT_TRUE(editor.uiTimer->isTimerRunning());
    EXPECT_EQ(editor.uiTimer->getTimerInterval(), 50);
}

// The expected frames fit 37 + 72 * phase with the fraction dropped, less 72 once the phase is
// past one half. So 0.49 gives 72.28, frame 72, and 0.75 gives 91 - 72 = 19. Exactly 0.5 is not
// wrapped yet and gives 73, while the strip's indices end at 72.
TEST(EditorLouvres, FrameFollowsRotorPhase)
{
    const std::pair<float, int> cases[] = {
        {0.0f, 37},  {0.25f, 55}, {0.5001f, 1},
        {0.75f, 19}, {0.5f, 73}, // one past the last frame: that tick draws nothing
        {0.49f, 72},
    };
    for (auto [phase, frame] : cases)
        EXPECT_EQ(ZelRotaryAudioProcessorEditor::UI_Timer::LouvreFrame(phase, 73), frame) << phase;
}

TEST_F(Editor, LouvresFollowTheRunningRotors)
{
    processor->prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        processor->processBlock(buffer, midi);
    }
    float horn = 0.0f, bass = 0.0f;
    // No block is processed between this read and the tick below, so both see the rotors at the
    // same phases.
    ASSERT_TRUE(processor->GetRotorPhases(horn, bass));
    editor->uiTimer->timerCallback();
    EXPECT_EQ(editor->hornAnimation.currentFrame, ZelRotaryAudioProcessorEditor::UI_Timer::LouvreFrame(horn, 73));
    EXPECT_EQ(editor->bassAnimation.currentFrame, ZelRotaryAudioProcessorEditor::UI_Timer::LouvreFrame(bass, 73));
}

TEST_F(Editor, ProgramLabelShowsTheFactoryProgramWithoutAUserBank)
{
    // Without this check, two empty names would satisfy the comparison below.
    EXPECT_TRUE(processor->getProgramName(0).isNotEmpty());
    EXPECT_EQ(editor->programLabel.getText(), processor->getProgramName(0));
}

TEST(EditorProgramLabel, SaysSoWhenTheUserBankIsDamaged)
{
    // createTempFile only picks an unused name, so the directory still has to be created.
    const auto folder = juce::File::createTempFile("zel-damaged-bank");
    folder.createDirectory();
    folder.getChildFile(ZelPrograms::kBankFileName).replaceWithText("not a bank");
    {
        // The inner scope ends the editor and then the processor before their folder is deleted.
        ZelRotaryAudioProcessor processor(folder.getFullPathName() + "/");
        ZelRotaryAudioProcessorEditor editor(processor);
        EXPECT_EQ(editor.programLabel.getText(), "Couldn't load Programs!");
        EXPECT_TRUE(processor.getProgramName(0).isNotEmpty()); // the factory programs stand in
    }
    folder.deleteRecursively();
}

TEST_F(Editor, ShiftProgramStopsAtBothEnds)
{
    struct Case
    {
        // A value of 1 for up steps forward and 0 steps back.
        int from, up, to;
    };
    const Case cases[] = {{127, 1, 127}, {0, 0, 0}, {126, 1, 127}, {1, 0, 0}, {5, 1, 6}, {5, 0, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << (c.up ? " up" : " down"));
        processor->setCurrentProgram(c.from);
        ASSERT_EQ(processor->getCurrentProgram(), c.from);
        // The placeholder proves that the label is written again even at either end, where the
        // program number stays the same and an old name would look right.
        editor->programLabel.setText("stale", juce::dontSendNotification);
        editor->ShiftProgram(c.up);
        EXPECT_EQ(processor->getCurrentProgram(), c.to);
        EXPECT_EQ(editor->programLabel.getText(), processor->getProgramName(c.to)); // rewritten, even if empty
    }
}

TEST_F(Editor, ArrowButtonsStepPrograms)
{
    processor->setCurrentProgram(10);
    editor->nextButton.triggerClick();
    PumpMessages(20);
    EXPECT_EQ(processor->getCurrentProgram(), 11);
    editor->prevButton.triggerClick();
    PumpMessages(20);
    EXPECT_EQ(processor->getCurrentProgram(), 10);
}

TEST_F(Editor, OnlyAPressOnTheProgramNameOpensAMenu)
{
    editor->addToDesktop(0);
    editor->setVisible(true);
    const std::pair<juce::Component*, bool> presses[] = {
        {editor.get(), false}, {&editor->volumeKnob, false}, {&editor->programLabel, true}};
    for (auto [target, opensMenu] : presses)
    {
        // The menu window opens at once; its choice comes back later.
        editor->mouseDown(editortest::MakeMouseEvent(*target, {5.0f, 5.0f}));
        // The call reports whether a menu was open and also closes it, so one row's menu cannot be
        // counted for the next.
        EXPECT_EQ(juce::PopupMenu::dismissAllActiveMenus(), opensMenu) << target->getComponentID();
        PumpMessages(20);
    }
}

TEST_F(Editor, EditButtonOpensOneWindowThatFollowsTheHostAndCloses)
{
    // Invoking the callback directly opens the window before the call returns, with no need to
    // pump messages.
    editor->editButton.onClick();
    auto* window = editor->editWindow.GetWindow();
    ASSERT_NE(window, nullptr);
    editor->editButton.onClick();
    EXPECT_EQ(editor->editWindow.GetWindow(), window); // still the one window

    // A host change reaches the open panel within one timer tick.
    Param(*processor, NALU52param::kReverbDecay).setValue(0.0f);
    editor->uiTimer->timerCallback();
    auto* decay = editor->editWindow.GetPanel()->findChildWithID("rev_dc");
    ASSERT_NE(decay, nullptr);
    auto* slider = dynamic_cast<juce::Slider*>(decay);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getValue(), 0.0);

    // Closing the editor deletes the window with it.
    juce::Component::SafePointer<juce::Component> open(window);
    // The safe pointer turns null when its component is deleted, which a plain pointer could not
    // show.
    editor.reset();
    EXPECT_EQ(open.getComponent(), nullptr);
}
