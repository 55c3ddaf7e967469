/*
 * Plays mouse actions on the editor and its edit window and checks what a listener on the
 * processor records. The fixture registers a HostLog before a test starts; knobs, buttons and the
 * speed switch then send begin, set and end events through the processor into host.events. Tests
 * either compare that list with an exact sequence or pass it to GestureParams, which checks its
 * shape and returns the parameters involved. Clearing the log just before an action keeps earlier
 * events out of the result. The last test takes the opposite path, from MIDI and a program change
 * to the controls, and accepts set events alone.
 */
#include "EditorTestSupport.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

// Every edit a user makes with the mouse reaches the host inside one change
// gesture per parameter per interaction; MIDI and program recall send none.
using namespace NALU52param;
using editortest::HostLog;
using editortest::MouseOnWindow;
using Event = HostLog::Event;

namespace
{
// Checks the shape of what the host was told: for each parameter touched,
// one begin, then its edits, then one end, with no edit outside. Returns the
// parameters touched and describes the first fault in `fault`.
std::set<int> GestureParams(const std::vector<Event>& events, std::string& fault)
{
    // A parameter missing from the map starts at 0. Begin, set, set, end takes it 0, 1, 1, 2; a
    // further begin then finds 2 and is a fault, so a parameter may have just one gesture in the
    // whole list. `fault` must be empty on entry, or the loop does not run.
    std::map<int, int> state; // 0 not begun, 1 open, 2 ended
    std::set<int> touched;
    for (size_t i = 0; i < events.size() && fault.empty(); ++i)
    {
        const auto& e = events[i];
        auto& s = state[e.index];
        const auto where = " at event " + std::to_string(i) + " (parameter " + std::to_string(e.index) + ")";
        if (e.kind == Event::begin)
            fault = s == 0 ? "" : "second begin" + where;
        else if (e.kind == Event::set)
            fault = s == 1 ? "" : "edit outside a gesture" + where;
        else
            fault = s == 1 ? "" : "end without an open gesture" + where;
        // A set leaves the state as it is. This comes after the check, which needs the state from
        // before the event.
        s = e.kind == Event::begin ? 1 : e.kind == Event::end ? 2 : s;
        touched.insert(e.index);
    }
    // A gesture still open at the end is reported only if no earlier fault was found, so the first
    // message is kept.
    for (auto [index, s] : state)
        if (s == 1 && fault.empty())
            fault = "gesture of parameter " + std::to_string(index) + " left open";
    return touched;
}

// Counts across all parameters together: the four edits expected of the speed switch are two for
// each of its two parameters.
int CountSets(const std::vector<Event>& events)
{
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [](const Event& e) { return e.kind == Event::set; }));
}

class EditorGestures : public testing::Test
{
public: // the table's actions reach in through a reference to the fixture
    // Registering the listener here, after the members are built, keeps the editor's construction
    // out of the log.
    void SetUp() override
    {
        processor->addListener(&host);
        editor->addToDesktop(0);
        editor->setVisible(true);
    }
    void TearDown() override
    {
        // The editor goes first because it was built on the processor. The listener is removed
        // here because `host` is declared last and so is destroyed before the processor that
        // points to it.
        editor.reset();
        processor->removeListener(&host);
    }

    // Calls the button's handler directly, so opening the window involves no mouse events.
    EditPanel& OpenEditWindow()
    {
        editor->editButton.onClick();
        return *editor->editWindow.GetPanel();
    }

    // Needs an open edit window and an existing component id, as the pointer from the lookup is
    // dereferenced unchecked.
    juce::Component& PanelControl(const char* id) { return *editor->editWindow.GetPanel()->findChildWithID(id); }

    // The order of declaration matters: the editor's initialiser dereferences the processor.
    std::unique_ptr<ZelRotaryAudioProcessor> processor = editortest::MakeProcessor();
    std::unique_ptr<ZelRotaryAudioProcessorEditor> editor = std::make_unique<ZelRotaryAudioProcessorEditor>(*processor);
    HostLog host;
};
} // namespace

TEST_F(EditorGestures, EachMouseInteractionIsOneGesturePerParameter)
{
    // `params` must match exactly, `minEdits` is a lower bound on the set events, and an empty
    // `finalValues` leaves the resulting value unchecked.
    struct Case
    {
        const char* what;
        std::function<void(EditorGestures&)> act;
        std::set<int> params;
        int minEdits;
        std::vector<std::pair<int, float>> finalValues;
    };
    const auto onEditor = [](EditorGestures& t,
                             const std::function<void(MouseOnWindow&, ZelRotaryAudioProcessorEditor&)>& f) {
        MouseOnWindow mouse(*t.editor);
        f(mouse, *t.editor);
    };
    // The window is opened first because the control is looked up in its panel. The mouse then
    // works on the edit window, not on the editor.
    const auto onPanel = [](EditorGestures& t, const char* id,
                            const std::function<void(MouseOnWindow&, juce::Point<float>)>& f) {
        t.OpenEditWindow();
        auto& window = *t.editor->editWindow.GetWindow();
        MouseOnWindow mouse(window);
        f(mouse, mouse.CentreOf(t.PanelControl(id)));
    };
    const Case cases[] = {
        {"drag VOLUME up",
         [&](EditorGestures& t) {
             onEditor(t, [](MouseOnWindow& m, ZelRotaryAudioProcessorEditor& e) {
                 // Up is negative y. The 32 pixels add 0.25, a rate of 128 pixels for the full
                 // range: 64/127 + 0.25 is about 0.754.
                 const auto c = m.CentreOf(e.volumeKnob);
                 m.Drag(c, c.translated(0.0f, -32.0f));
             });
         },
         {kVolume},
         2,
         {{kVolume, static_cast<float>(64.0f / 127.0f + 0.25f)}}},
        {"click BYPASS on, then off",
         [&](EditorGestures& t) {
             // This case clicks once and ends at 1; AClickIsBeginEditEnd also clicks back to 0.
             onEditor(t,
                      [](MouseOnWindow& m, ZelRotaryAudioProcessorEditor& e) { m.Click(m.CentreOf(e.bypassButton)); });
         },
         {kBypass},
         1,
         {{kBypass, 1.0f}}},
        {"drag the speed switch from SLOW to FAST",
         [&](EditorGestures& t) {
             onEditor(t, [](MouseOnWindow& m, ZelRotaryAudioProcessorEditor& e) {
                 // The way to FAST leads through STOP, so kRunStop goes to 1 and back to 0 while
                 // kSlowFast ends at 1.
                 const auto c = m.CentreOf(e.speedSwitch);
                 m.Drag(c, c.translated(60.0f, 0.0f));
             });
         },
         {kRunStop, kSlowFast},
         4,
         {{kRunStop, 0.0f}, {kSlowFast, 1.0f}}},
        {"drag Horn Slow in the edit window",
         [&](EditorGestures& t) {
             onPanel(t, "rot_hs",
                     [](MouseOnWindow& m, juce::Point<float> c) { m.Drag(c, c.translated(-60.0f, 0.0f)); });
         },
         {kHornSlow},
         2,
         {}},
        {"double-click Horn Slow back to its opening value",
         [&](EditorGestures& t) {
             // The window opens at 64/127 and the value then drops to 0, so a double-click has
             // something to restore. onPanel calls OpenEditWindow again, and the expected 64/127
             // means that this second call must not take 0 as the opening value.
             Param(*t.processor, kHornSlow).setValue(static_cast<float>(64.0 / 127.0));
             t.OpenEditWindow();
             Param(*t.processor, kHornSlow).setValue(0.0f); // moved by the host after the window opened
             // Run by hand so that the control shows the new value before it is clicked.
             t.editor->uiTimer->timerCallback();
             onPanel(t, "rot_hs", [](MouseOnWindow& m, juce::Point<float> c) {
                 // Two clicks, yet a single gesture: a begin for each click would be reported as a
                 // second begin.
                 m.Click(c);
                 m.Click(c);
             });
         },
         {kHornSlow},
         1,
         {{kHornSlow, static_cast<float>(64.0 / 127.0)}}},
        {"click Rotary ON/OFF",
         [&](EditorGestures& t) { onPanel(t, "rot_sw", [](MouseOnWindow& m, juce::Point<float> c) { m.Click(c); }); },
         {kRotaryOn},
         1,
         {{kRotaryOn, 0.0f}}},
        {"click Memphis Style",
         [&](EditorGestures& t) { onPanel(t, "rot_ms", [](MouseOnWindow& m, juce::Point<float> c) { m.Click(c); }); },
         {kMemphisStyle},
         1,
         {{kMemphisStyle, 1.0f}}},
        {"click Front Stop",
         [&](EditorGestures& t) { onPanel(t, "rot_br", [](MouseOnWindow& m, juce::Point<float> c) { m.Click(c); }); },
         {kFrontStop},
         1,
         {{kFrontStop, 0.0f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets a new editor, but the processor and its values carry over, so a case that
        // relies on a start value must set it or follow cases that leave it alone.
        editor = std::make_unique<ZelRotaryAudioProcessorEditor>(*processor);
        editor->addToDesktop(0);
        editor->setVisible(true);
        // Opening the edit window happens after this, inside the action, so an event sent by
        // opening it would count against the case.
        host.Clear();
        c.act(*this);
        std::string fault;
        EXPECT_EQ(GestureParams(host.events, fault), c.params);
        EXPECT_EQ(fault, "");
        EXPECT_GE(CountSets(host.events), c.minEdits);
        for (auto [index, value] : c.finalValues)
            EXPECT_NEAR(Param(*processor, index).getValue(), value, 1e-6f) << index;
    }
}

TEST_F(EditorGestures, AClickIsBeginEditEnd)
{
    MouseOnWindow mouse(*editor);
    for (float expected : {1.0f, 0.0f})
    {
        host.Clear();
        // Keeps the two clicks apart; the double-click case above makes its clicks without a
        // pause.
        mouse.Pause();
        mouse.Click(mouse.CentreOf(editor->bypassButton));
        // Begin and end events carry no value and are expected with 0 in that field.
        const std::vector<Event> sequence{
            {Event::begin, kBypass, 0.0f}, {Event::set, kBypass, expected}, {Event::end, kBypass, 0.0f}};
        EXPECT_EQ(host.events, sequence);
    }
}

TEST_F(EditorGestures, ADragIsOneBeginItsEditsAndOneEnd)
{
    MouseOnWindow mouse(*editor);
    const auto centre = mouse.CentreOf(editor->volumeKnob);
    mouse.Press(centre);
    for (int i = 1; i <= 4; ++i)
        mouse.MoveTo(centre.translated(0.0f, -4.0f * static_cast<float>(i)));
    // Fatal, because front() and back() need a non-empty list.
    ASSERT_GE(host.events.size(), 2u);
    EXPECT_EQ(host.events.front(), (Event{Event::begin, kVolume, 0.0f}));
    EXPECT_NE(host.events.back().kind, Event::end); // still held
    // Released where the last move ended, 16 pixels up, so the release adds no fifth edit.
    mouse.Release(centre.translated(0.0f, -16.0f));

    ASSERT_EQ(host.events.size(), 6u); // begin, four edits, end
    EXPECT_EQ(host.events.back(), (Event{Event::end, kVolume, 0.0f}));
    for (size_t i = 1; i + 1 < host.events.size(); ++i)
        EXPECT_EQ(host.events[i].kind, Event::set);

    // A click that changes nothing tells the host nothing.
    host.Clear();
    mouse.Pause();
    mouse.Click(centre);
    // An empty log means that no begin goes out for a press that changes nothing.
    EXPECT_TRUE(host.events.empty());
}

TEST_F(EditorGestures, SpeedSwitchOpensBothGesturesAndClosesThemAtTheEnd)
{
    MouseOnWindow mouse(*editor);
    const auto centre = mouse.CentreOf(editor->speedSwitch);
    // The drag takes two steps of 15 pixels. Each step writes both parameters: 1 and 0 for STOP,
    // then 0 and 1 for FAST. Both gestures stay open between the steps and close in reverse order.
    mouse.Drag(centre, centre.translated(30.0f, 0.0f), 2); // SLOW to STOP, then on to FAST
    const std::vector<Event> sequence{
        {Event::begin, kRunStop, 0.0f}, {Event::set, kRunStop, 1.0f}, {Event::begin, kSlowFast, 0.0f},
        {Event::set, kSlowFast, 0.0f},  {Event::set, kRunStop, 0.0f}, {Event::set, kSlowFast, 1.0f},
        {Event::end, kSlowFast, 0.0f},  {Event::end, kRunStop, 0.0f},
    };
    EXPECT_EQ(host.events, sequence);
}

TEST_F(EditorGestures, AValueTypedIntoTheBoxIsAGestureOfItsOwn)
{
    OpenEditWindow();
    auto& slider = dynamic_cast<juce::Slider&>(PanelControl("rot_am"));
    host.Clear();
    // A JUCE slider keeps its text box as a child Label, which is found here by its type.
    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            box = label;
    ASSERT_NE(box, nullptr);
    // The synchronous notification runs the slider's handlers before setText returns, so the log
    // can be read at once. On the 0 to 127 scale, 100 becomes about 0.787.
    box->setText("100", juce::sendNotificationSync);
    const std::vector<Event> sequence{{Event::begin, kAmbience, 0.0f},
                                      {Event::set, kAmbience, static_cast<float>(100.0 / 127.0)},
                                      {Event::end, kAmbience, 0.0f}};
    EXPECT_EQ(host.events, sequence);
}

TEST_F(EditorGestures, ClosingTheWindowMidDragEndsTheGesture)
{
    OpenEditWindow();
    auto& window = *editor->editWindow.GetWindow();
    MouseOnWindow mouse(window);
    const auto centre = mouse.CentreOf(PanelControl("rev_dc"));
    mouse.Press(centre);
    mouse.MoveTo(centre.translated(30.0f, 0.0f));
    // The button is never released, so the end event has to come from closing the window;
    // otherwise GestureParams reports the gesture as left open. `window` and `mouse` are not used
    // after this.
    editor->editWindow.Close();
    std::string fault;
    EXPECT_EQ(GestureParams(host.events, fault), std::set<int>{kReverbDecay});
    EXPECT_EQ(fault, "");
}

TEST_F(EditorGestures, MidiAndProgramRecallSendNoGesture)
{
    processor->prepareToPlay(44100.0, 64);
    juce::AudioBuffer<float> audio(2, 64);
    audio.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 0); // sustain pedal: speed
    // Sends the other 127 controllers one sample after the pedal, so that whatever parameter a
    // controller moves is covered.
    for (int cc = 0; cc < 128; ++cc)
        if (cc != 64)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, cc, 100), 1);
    processor->processBlock(audio, midi);
    processor->setCurrentProgram(5);
    editor->uiTimer->timerCallback(); // the controls follow without writing back

    // Guards the loop below, which would pass on an empty log: these changes must reach the host,
    // but without begin or end.
    EXPECT_FALSE(host.events.empty());
    for (const auto& e : host.events)
        EXPECT_EQ(e.kind, Event::set) << e.index;
}
