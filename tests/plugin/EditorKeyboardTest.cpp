#include "EditorTestSupport.h"
#include "editor/HelpText.h"
#include "editor/PluginEditor.h"
#include "editor/ValueSuffix.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

// The editor driven from the keyboard, and read back through the framework's
// accessibility handlers as a screen reader reads it. Keys and clicks reach
// the windows' peers as the windowing system reports them.
using namespace NALU52param;
using editortest::HostLog;
using editortest::MouseOnWindow;
using editortest::PumpMessages;
using Event = HostLog::Event;
using Role = juce::AccessibilityRole;

namespace
{
struct Reading
{
    Role role = Role::ignored;
    juce::String title, value, description;
    bool checkable = false, checked = false;
};

Reading Read(juce::Component& c)
{
    Reading r;
    auto* handler = c.getAccessibilityHandler();
    if (handler == nullptr)
        return r;
    r.role = handler->getRole();
    r.title = handler->getTitle();
    r.description = handler->getDescription();
    if (auto* value = handler->getValueInterface())
        r.value = value->getCurrentValueAsString();
    r.checkable = handler->getCurrentState().isCheckable();
    r.checked = handler->getCurrentState().isChecked();
    return r;
}

// Every component a screen reader can reach from `root`, in its order.
std::vector<juce::Component*> Reachable(juce::Component& root)
{
    std::vector<juce::Component*> found;
    std::function<void(juce::AccessibilityHandler&)> visit = [&](juce::AccessibilityHandler& h) {
        for (auto* child : h.getChildren())
        {
            found.push_back(&child->getComponent());
            visit(*child);
        }
    };
    if (auto* handler = root.getAccessibilityHandler())
        visit(*handler);
    return found;
}

juce::String Name(int index)
{
    return FxParams[index].name;
}

class EditorKeyboard : public testing::Test
{
protected:
    void SetUp() override
    {
        processor->addListener(&host);
        PumpMessages(150); // the window manager maps the window
    }
    void TearDown() override
    {
        editor->editWindow.Close();
        window.reset();
        editor.reset();
        processor->removeListener(&host);
    }

    // A key as the focused window's peer receives it from the windowing system.
    void Key(int code, juce::ModifierKeys mods = {}, juce::juce_wchar character = 0)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        auto* peer = focused != nullptr && focused->getPeer() != nullptr ? focused->getPeer() : window->getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(juce::KeyPress(code, mods, character));
        PumpMessages(30); // a button's click and the focus callbacks are posted
    }
    void Tab(int times = 1, bool backwards = false)
    {
        for (int i = 0; i < times; ++i)
            Key(juce::KeyPress::tabKey, backwards ? juce::ModifierKeys::shiftModifier : 0);
    }
    void Space() { Key(juce::KeyPress::spaceKey, {}, ' '); }
    void Enter() { Key(juce::KeyPress::returnKey); }

    // Until the window manager has mapped the window, it cannot take the
    // keys; the click is repeated until the editor has them. The clicks reach
    // the peer only, so the window is also brought to the front as the system
    // knows it: a popup menu closes itself while another process's window is
    // in front (on Windows).
    void ClickBackground()
    {
        MouseOnWindow mouse(*window);
        Eventually([&] {
            window->toFront(true);
            mouse.Pause();
            mouse.Click({40.0f, 60.0f});
            PumpMessages(30);
            return editor->hasKeyboardFocus(false) && juce::Process::isForegroundProcess();
        });
    }

    juce::Component* Focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

    // A menu highlights the item under the pointer: the pointer rests in the
    // screen's far corner, away from the window and any menu opened from it
    // (a long list may reach the top of the screen).
    static void MouseAwayFromMenus()
    {
        const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds(true);
        juce::Desktop::setMousePosition(screen.getBottomRight() - juce::Point<int>(1, 1));
        PumpMessages(30);
    }

    // Runs the message loop until `done` holds, for up to five seconds:
    // windows are mapped and activated by the window manager in its own
    // time, which on a busy machine has passed a second.
    static bool Eventually(const std::function<bool()>& done)
    {
        for (int i = 0; i < 500 && !done(); ++i)
            PumpMessages(10);
        return done();
    }

    // A window the system activates takes the focus for itself when it
    // learns of it, which may come after a control took it.
    void Focus(juce::Component& control)
    {
        Eventually([&control] {
            control.grabKeyboardFocus();
            PumpMessages(20);
            return control.hasKeyboardFocus(false);
        });
    }

    // The ten controls of the main window in their Tab order.
    std::vector<juce::Component*> MainCycle()
    {
        auto& e = *editor;
        return {&e.programLabel, &e.prevButton, &e.nextButton, &e.editButton, &e.bypassButton,
                &e.helpButton,   &e.volumeKnob, &e.driveKnob,  &e.reverbKnob, &e.speedSwitch};
    }

    std::unique_ptr<ZelRotaryAudioProcessor> processor = editortest::MakeProcessor();
    std::unique_ptr<ZelRotaryAudioProcessorEditor> editor = std::make_unique<ZelRotaryAudioProcessorEditor>(*processor);
    std::unique_ptr<editortest::HostWindow> window = std::make_unique<editortest::HostWindow>(*editor);
    HostLog host;
};
} // namespace

TEST_F(EditorKeyboard, TabWalksTheMainWindowAndEachControlTellsWhatItIs)
{
    Param(*processor, kVolume).setValue(ToNormalisedValue(127, 64));
    Param(*processor, kDrive).setValue(0.0f);
    Param(*processor, kReverbLevel).setValue(1.0f);
    Param(*processor, kRunStop).setValue(1.0f);
    Param(*processor, kBypass).setValue(1.0f);
    PumpMessages(70); // the timer shows them

    ClickBackground();
    ASSERT_TRUE(editor->hasKeyboardFocus(false)) << "a click on the background gives the editor the focus";

    auto& e = *editor;
    struct Row
    {
        juce::Component* control;
        Role role;
        juce::String title, value, description;
    };
    const Row rows[] = {
        {&e.programLabel, Role::comboBox, "Program", processor->getProgramName(processor->getCurrentProgram()),
         "Click to open the Program list."},
        {&e.prevButton, Role::button, "Previous program", "", "Recall previous preset."},
        {&e.nextButton, Role::button, "Next program", "", "Recall next preset."},
        {&e.editButton, Role::button, "EDIT", "", "Click to open the Effect Edit Window."},
        {&e.bypassButton, Role::toggleButton, "BYPASS", "On", DescriptionOf(kBypass)},
        {&e.helpButton, Role::button, "HELP", "", "Click for an helpful menu."},
        {&e.volumeKnob, Role::slider, "Volume", "64 (50%)", DescriptionOf(kVolume)},
        {&e.driveKnob, Role::slider, "Drive", "0 (0%)", DescriptionOf(kDrive)},
        {&e.reverbKnob, Role::slider, "Level", "127 (100%)", DescriptionOf(kReverbLevel)},
        {&e.speedSwitch, Role::slider, "Slow/Fast", "Stop", DescriptionOf(kSlowFast)},
    };
    EXPECT_FALSE(rows[0].value.isEmpty());
    // Twice round: the cycle closes on itself.
    for (int round = 0; round < 2; ++round)
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.title + " in round " + juce::String(round));
            Tab();
            ASSERT_EQ(Focused(), row.control);
            const auto r = Read(*row.control);
            EXPECT_EQ(r.role, row.role);
            EXPECT_EQ(r.title, row.title);
            EXPECT_EQ(r.value, row.value);
            EXPECT_EQ(r.description, row.description);
            EXPECT_FALSE(r.description.isEmpty());
            EXPECT_EQ(r.checkable, row.role == Role::toggleButton);
        }
    EXPECT_TRUE(Read(e.bypassButton).checked);

    // Shift+Tab walks back.
    for (int i = static_cast<int>(std::size(rows)) - 2; i >= 0; --i)
    {
        Tab(1, true);
        EXPECT_EQ(Focused(), rows[i].control) << rows[i].title;
    }
    // Only keys write: the walk changed no parameter.
    EXPECT_TRUE(host.events.empty());
}

TEST_F(EditorKeyboard, EditOpensAWindowWithItsOwnCycleAndEscapeComesBackToEdit)
{
    ClickBackground();
    Tab(4);
    ASSERT_EQ(Focused(), &editor->editButton);
    Enter();
    auto* editWindow = editor->editWindow.GetWindow();
    auto* panel = editor->editWindow.GetPanel();
    ASSERT_NE(editWindow, nullptr);
    ASSERT_TRUE(editWindow->isVisible());
    ASSERT_TRUE(Eventually([&] { return editWindow->isActiveWindow() && panel->hasKeyboardFocus(true); }));

    // Every parameter without a control of its own on the main window, in
    // the order of the layout (the table's order, down the first column and
    // on down the second), from the first control on.
    std::vector<int> expected;
    for (int i = 0; i < kNumParams; ++i)
        if (IsOnEditPanel(FxParams[i]))
            expected.push_back(i);
    ASSERT_EQ(expected.size(), 31u);

    std::set<int> reached;
    for (size_t k = 0; k <= expected.size(); ++k)
    {
        const int index = expected[k % expected.size()];
        SCOPED_TRACE(Name(index));
        if (k > 0)
            Tab();
        auto* control = Focused();
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(panel->isParentOf(control)) << control->getName();
        EXPECT_EQ(control->getComponentID(), FxParams[index].id);

        const auto r = Read(*control);
        EXPECT_EQ(r.title, Name(index));
        EXPECT_EQ(r.description, TooltipText(FxParams[index].id));
        if (IsSwitch(FxParams[index]))
        {
            EXPECT_EQ(r.role, Role::toggleButton);
            const bool on = Param(*processor, index).IntegerValue() != 0;
            EXPECT_EQ(r.value, on ? "On" : "Off");
            EXPECT_TRUE(r.checkable);
            EXPECT_EQ(r.checked, on);
        }
        else
        {
            // The text the value box shows while the slider moves.
            auto& slider = dynamic_cast<juce::Slider&>(*control);
            slider.onValueChange();
            const auto shown = slider.getTextFromValue(slider.getValue());
            slider.onDragEnd();
            EXPECT_EQ(r.role, Role::slider);
            EXPECT_EQ(r.value, shown);
            EXPECT_TRUE(r.value.contains("(")) << r.value;
        }
        reached.insert(index);
    }
    EXPECT_EQ(reached.size(), expected.size());

    // The main window's controls hold the other six: the lever both speed
    // switches. All 37 are reachable.
    for (int index : {kBypass, kVolume, kSlowFast, kRunStop, kDrive, kReverbLevel})
        reached.insert(index);
    EXPECT_EQ(static_cast<int>(reached.size()), kNumParams);

    Key(juce::KeyPress::escapeKey);
    EXPECT_FALSE(editWindow->isVisible());
    EXPECT_TRUE(Eventually([this] { return Focused() == &editor->editButton; }));
    // The window system hands its focus back to the main window in its own
    // time; a person's next key comes a moment later, and so does this one.
    PumpMessages(300);

    // Space opens it again, on its first control.
    Space();
    EXPECT_TRUE(editWindow->isVisible());
    EXPECT_TRUE(Eventually([&] { return editWindow->isActiveWindow() && Focused() == panel->GetToggles()[0]; }));
    EXPECT_TRUE(host.events.empty());
}

TEST_F(EditorKeyboard, TabEntersTheEditWindowOpenedWithTheMouse)
{
    MouseOnWindow mouse(*window);
    mouse.Click(mouse.CentreOf(editor->editButton));
    PumpMessages(50);
    auto* panel = editor->editWindow.GetPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Eventually([this] { return Focused() == editor->editWindow.GetWindow(); }));
    EXPECT_FALSE(panel->hasKeyboardFocus(true)) << "a click gives no control the focus";
    Tab();
    EXPECT_EQ(Focused(), panel->GetToggles()[0]);
    Tab(1, true);
    Tab(1, true);
    EXPECT_EQ(Focused()->getComponentID(), "rev_hs");
}

TEST_F(EditorKeyboard, DecorationsAreHiddenFromScreenReaders)
{
    editor->editWindow.Show();
    PumpMessages(50);
    auto reachable = Reachable(*editor);
    const auto inPanel = Reachable(*editor->editWindow.GetWindow());
    reachable.insert(reachable.end(), inPanel.begin(), inPanel.end());

    for (auto* c : reachable)
    {
        EXPECT_EQ(dynamic_cast<Animation*>(c), nullptr);
        EXPECT_FALSE(c->getName().startsWith("lbl")) << "a slider's name label repeats its title";
    }
    EXPECT_EQ(editor->hornAnimation.getAccessibilityHandler(), nullptr);
    EXPECT_EQ(editor->bassAnimation.getAccessibilityHandler(), nullptr);

    // Every control is there, and the hidden about screen is not.
    for (auto* control : MainCycle())
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), control), reachable.end());
    EXPECT_EQ(std::find(reachable.begin(), reachable.end(), &editor->aboutScreen), reachable.end());
    for (auto* slider : editor->editWindow.GetPanel()->GetSliders())
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), slider), reachable.end());
}

TEST_F(EditorKeyboard, EachKeyThatChangesAParameterIsOneGesture)
{
    editor->editWindow.Show();
    ASSERT_TRUE(Eventually([this] { return Focused() == editor->editWindow.GetWindow(); }));
    auto* panel = editor->editWindow.GetPanel();
    const auto panelControl = [panel](const char* id) { return panel->findChildWithID(id); };

    struct Step
    {
        int key;
        juce::juce_wchar character;
        std::vector<std::pair<int, int>> after; // parameter, integer value
    };
    struct Case
    {
        const char* what;
        juce::Component* control;
        std::vector<std::pair<int, int>> start;
        std::vector<Step> steps;
    };
    using K = juce::KeyPress;
    const auto knob = [](int index) {
        return std::vector<Step>{
            {K::upKey, 0, {{index, 65}}},       {K::rightKey, 0, {{index, 66}}},   {K::pageUpKey, 0, {{index, 76}}},
            {K::pageDownKey, 0, {{index, 66}}}, {K::downKey, 0, {{index, 65}}},    {K::leftKey, 0, {{index, 64}}},
            {K::endKey, 0, {{index, 127}}},     {K::upKey, 0, {{index, 127}}},     {K::pageUpKey, 0, {{index, 127}}},
            {K::homeKey, 0, {{index, 0}}},      {K::pageDownKey, 0, {{index, 0}}},
        };
    };
    const Case cases[] = {
        {"VOLUME", &editor->volumeKnob, {{kVolume, 64}}, knob(kVolume)},
        {"DRIVE", &editor->driveKnob, {{kDrive, 64}}, knob(kDrive)},
        {"REVERB", &editor->reverbKnob, {{kReverbLevel, 64}}, knob(kReverbLevel)},
        {"Horn Slow", panelControl("rot_hs"), {{kHornSlow, 64}}, knob(kHornSlow)},
        {"Low Shelf", panelControl("rev_ls"), {{kReverbLowShelf, 64}}, knob(kReverbLowShelf)},
        {"the lever",
         &editor->speedSwitch,
         {{kRunStop, 0}, {kSlowFast, 0}},
         {
             {K::rightKey, 0, {{kRunStop, 1}, {kSlowFast, 0}}}, // STOP
             {K::upKey, 0, {{kRunStop, 0}, {kSlowFast, 1}}},    // FAST
             {K::upKey, 0, {{kRunStop, 0}, {kSlowFast, 1}}},    // stays
             {K::downKey, 0, {{kRunStop, 1}, {kSlowFast, 0}}},
             {K::leftKey, 0, {{kRunStop, 0}, {kSlowFast, 0}}}, // SLOW
             {K::endKey, 0, {{kRunStop, 0}, {kSlowFast, 1}}},
             {K::homeKey, 0, {{kRunStop, 0}, {kSlowFast, 0}}},
         }},
        {"BYPASS",
         &editor->bypassButton,
         {{kBypass, 0}},
         {{K::spaceKey, ' ', {{kBypass, 1}}}, {K::returnKey, 0, {{kBypass, 0}}}}},
        {"Memphis Style",
         panelControl("rot_ms"),
         {{kMemphisStyle, 0}},
         {{K::spaceKey, ' ', {{kMemphisStyle, 1}}}, {K::returnKey, 0, {{kMemphisStyle, 0}}}}},
        {"Rotary ON/OFF", panelControl("rot_sw"), {{kRotaryOn, 1}}, {{K::spaceKey, ' ', {{kRotaryOn, 0}}}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.control, nullptr);
        for (auto [index, n] : c.start)
            Param(*processor, index).setValue(ToNormalisedValue(FxParams[index].maxValue, n));
        editor->uiTimer->timerCallback();
        Focus(*c.control);
        ASSERT_EQ(Focused(), c.control);

        auto before = c.start;
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE(juce::KeyPress(step.key).getTextDescription());
            host.Clear();
            Key(step.key, {}, step.character);
            // One begin, the edit, one end for each parameter the key moved,
            // and nothing at all when it moved none.
            std::vector<Event> expected;
            std::set<int> moved;
            for (size_t i = 0; i < step.after.size(); ++i)
                if (step.after[i] != before[i])
                    moved.insert(step.after[i].first);
            for (auto [index, n] : step.after)
            {
                EXPECT_EQ(Param(*processor, index).IntegerValue(), n) << Name(index);
                if (moved.count(index) == 0)
                    continue;
                const auto v = ToNormalisedValue(FxParams[index].maxValue, n);
                EXPECT_EQ(std::count(host.events.begin(), host.events.end(), Event{Event::begin, index, 0.0f}), 1);
                EXPECT_EQ(std::count(host.events.begin(), host.events.end(), Event{Event::set, index, v}), 1);
                EXPECT_EQ(std::count(host.events.begin(), host.events.end(), Event{Event::end, index, 0.0f}), 1);
            }
            juce::String log;
            for (const auto& e : host.events)
                log << e.kind << "/" << e.index << "/" << e.value << " ";
            SCOPED_TRACE(log);
            if (moved.empty())
                EXPECT_TRUE(host.events.empty());
            else
            {
                EXPECT_EQ(host.events.front().kind, Event::begin);
                EXPECT_EQ(host.events.back().kind, Event::end);
            }
            before = step.after;
        }
    }
}

TEST_F(EditorKeyboard, SevenTabsFromTheBackgroundReachVolumeAndTheNextIsDrive)
{
    Param(*processor, kVolume).setValue(ToNormalisedValue(127, 64));
    Param(*processor, kDrive).setValue(ToNormalisedValue(127, 10));
    PumpMessages(70);
    ClickBackground();
    Tab(7);
    ASSERT_EQ(Focused(), &editor->volumeKnob);
    Key(juce::KeyPress::upKey);
    Key(juce::KeyPress::upKey);
    Tab();
    ASSERT_EQ(Focused(), &editor->driveKnob);
    Key(juce::KeyPress::upKey);
    Key(juce::KeyPress::upKey);
    EXPECT_EQ(Param(*processor, kVolume).IntegerValue(), 66);
    EXPECT_EQ(Param(*processor, kDrive).IntegerValue(), 12);
    const std::vector<Event> sequence{
        {Event::begin, kVolume, 0.0f}, {Event::set, kVolume, ToNormalisedValue(127, 65)}, {Event::end, kVolume, 0.0f},
        {Event::begin, kVolume, 0.0f}, {Event::set, kVolume, ToNormalisedValue(127, 66)}, {Event::end, kVolume, 0.0f},
        {Event::begin, kDrive, 0.0f},  {Event::set, kDrive, ToNormalisedValue(127, 11)},  {Event::end, kDrive, 0.0f},
        {Event::begin, kDrive, 0.0f},  {Event::set, kDrive, ToNormalisedValue(127, 12)},  {Event::end, kDrive, 0.0f},
    };
    EXPECT_EQ(host.events, sequence);
    EXPECT_EQ(Read(editor->driveKnob).value, "12 (9%)");
}

TEST_F(EditorKeyboard, AClickNeverGivesAControlTheKeys)
{
    MouseOnWindow mouse(*window);
    const auto knob = mouse.CentreOf(editor->volumeKnob);
    mouse.Click(knob);
    PumpMessages(30);
    for (auto* control : MainCycle())
        EXPECT_FALSE(control->hasKeyboardFocus(false));
    Space();
    Key(juce::KeyPress::upKey);
    EXPECT_TRUE(host.events.empty());

    // A control that has the focus from the keys gives it back on a click
    // elsewhere: Space after the click presses nothing.
    ClickBackground();
    Tab(5);
    ASSERT_EQ(Focused(), &editor->bypassButton);
    mouse.Pause();
    mouse.Click(knob);
    PumpMessages(30);
    EXPECT_TRUE(editor->hasKeyboardFocus(false));
    Space();
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(Param(*processor, kBypass).getValue(), 0.0f);

    // The mouse still works the buttons, and they do not take the focus.
    mouse.Pause();
    mouse.Click(mouse.CentreOf(editor->bypassButton));
    PumpMessages(30);
    EXPECT_EQ(Param(*processor, kBypass).getValue(), 1.0f);
    EXPECT_FALSE(editor->bypassButton.hasKeyboardFocus(false));
}

TEST_F(EditorKeyboard, TheProgramListWorksFromTheKeys)
{
    ClickBackground();
    Tab();
    ASSERT_EQ(Focused(), &editor->programLabel);
    ASSERT_EQ(processor->getCurrentProgram(), 0);
    MouseAwayFromMenus();
    Enter();
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(menu, nullptr) << "Enter opens the list";

    // A screen reader reads the list's items: the program names (in the
    // order of the menu's columns).
    juce::StringArray items, names;
    if (auto* handler = menu->getAccessibilityHandler())
        for (auto* item : handler->getChildren())
            items.add(item->getTitle());
    for (int i = 0; i < processor->getNumPrograms(); ++i)
        names.add(processor->getProgramName(i));
    items.sort(false);
    names.sort(false);
    EXPECT_EQ(items, names);

    Key(juce::KeyPress::downKey);
    Key(juce::KeyPress::downKey);
    Enter();
    PumpMessages(50);
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(processor->getCurrentProgram(), 1);
    EXPECT_EQ(Read(editor->programLabel).value, processor->getProgramName(1));

    // The arrow buttons step on from the keys.
    Tab(2);
    ASSERT_EQ(Focused(), &editor->nextButton);
    Space();
    EXPECT_EQ(processor->getCurrentProgram(), 2);
    Tab(1, true);
    Enter();
    EXPECT_EQ(processor->getCurrentProgram(), 1);
}

TEST_F(EditorKeyboard, ShiftF10OpensTheSizeMenu)
{
    ClickBackground();
    MouseAwayFromMenus();
    Tab(7);
    Key(juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier);
    ASSERT_NE(juce::Component::getCurrentlyModalComponent(), nullptr);
    Key(juce::KeyPress::downKey);
    Key(juce::KeyPress::downKey);
    Enter();
    PumpMessages(50);
    EXPECT_EQ(processor->EditorSizePercent(), EditorSize::kChoices[1]);
    EXPECT_EQ(Focused(), &editor->volumeKnob);
}

TEST_F(EditorKeyboard, HelpMenuAndAboutScreenFromTheKeys)
{
    for (int closing : {static_cast<int>(juce::KeyPress::escapeKey), static_cast<int>(juce::KeyPress::returnKey)})
    {
        SCOPED_TRACE(closing);
        ClickBackground();
        MouseAwayFromMenus();
        Tab(6);
        ASSERT_EQ(Focused(), &editor->helpButton);
        Enter();
        ASSERT_NE(juce::Component::getCurrentlyModalComponent(), nullptr);
        for (int i = 0; i < 3; ++i)
            Key(juce::KeyPress::downKey);
        Enter(); // About
        PumpMessages(50);
        ASSERT_TRUE(editor->aboutScreen.isVisible());
        EXPECT_EQ(Focused(), &editor->aboutScreen);

        // It covers the editor: no key reaches a control under it.
        Tab();
        Space();
        EXPECT_EQ(Focused(), &editor->aboutScreen);
        EXPECT_TRUE(host.events.empty());

        Key(closing);
        EXPECT_FALSE(editor->aboutScreen.isVisible());
        PumpMessages(30);
        EXPECT_EQ(Focused(), &editor->helpButton);
    }
}

// The edit window and the menus are windows of their own: when one closes,
// the window system gives this window its focus back a moment later, and the
// framework hands the keys to what held them when the window lost them.
TEST_F(EditorKeyboard, KeysHandedBackByTheWindowSystemGoWhereTheyBelong)
{
    auto* peer = window->getPeer();
    ASSERT_NE(peer, nullptr);

    // Escape from the edit window gives the keys to EDIT.
    ClickBackground();
    peer->handleFocusLoss(); // the edit window took the system's focus
    editor->editWindow.onEscape();
    peer->handleFocusGain();
    EXPECT_EQ(Focused(), &editor->editButton);

    // The About screen chosen with the mouse from the HELP menu keeps the keys.
    ClickBackground();
    peer->handleFocusLoss(); // the menu's window took it
    editor->aboutScreen.Show();
    peer->handleFocusGain();
    EXPECT_EQ(Focused(), &editor->aboutScreen);
    Key(juce::KeyPress::escapeKey);
    EXPECT_FALSE(editor->aboutScreen.isVisible());

    // A click on the background takes the keys from a control, also when the
    // window system then hands them back to the control the window held.
    ClickBackground();
    Tab(5);
    ASSERT_EQ(Focused(), &editor->bypassButton);
    peer->handleFocusLoss();
    MouseOnWindow mouse(*window);
    mouse.Pause();
    mouse.Click({40.0f, 60.0f});
    peer->handleFocusGain();
    PumpMessages(30);
    EXPECT_TRUE(editor->hasKeyboardFocus(false));
    Space();
    EXPECT_EQ(Param(*processor, kBypass).getValue(), 0.0f);
}

TEST_F(EditorKeyboard, TheFocusMarkAppearsOnlyOnceAKeyMovedTheFocus)
{
    const auto atRest = editortest::Render(*editor);
    ClickBackground();
    PumpMessages(30);
    const auto clicked = editortest::Render(*editor);
    Tab(7);
    const auto marked = editortest::Render(*editor);

    // Where the pictures differ: nowhere after the click, and only around
    // VOLUME once the keys have brought the focus there.
    const auto difference = [](const juce::Image& a, const juce::Image& b) {
        juce::Rectangle<int> area;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    area = area.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                          : area.getUnion(juce::Rectangle<int>(x, y, 1, 1));
        return area;
    };
    EXPECT_TRUE(difference(atRest, clicked).isEmpty());
    const auto changed = difference(atRest, marked);
    EXPECT_FALSE(changed.isEmpty());
    EXPECT_TRUE(editor->volumeKnob.getBounds().expanded(4).contains(changed)) << changed.toString();
    EXPECT_FALSE(editor->volumeKnob.getBounds().contains(changed)) << "drawn around the knob";

    // The edit window marks its own controls the same way.
    Tab(3, true); // back to EDIT
    ASSERT_EQ(Focused(), &editor->editButton);
    Enter();
    auto* panel = editor->editWindow.GetPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Eventually([panel] { return panel->GetToggles()[0]->hasKeyboardFocus(false); }));
    const auto panelMarked = editortest::Render(*panel);
    Key(juce::KeyPress::escapeKey);
    const auto panelAtRest = editortest::Render(*panel);
    const auto panelChanged = difference(panelAtRest, panelMarked);
    EXPECT_TRUE(panel->GetToggles()[0]->getBounds().expanded(4).contains(panelChanged)) << panelChanged.toString();
    EXPECT_FALSE(panelChanged.isEmpty());
}

// Pictures of the mark for the documentation, when ZEL_SCREENSHOT_DIR names
// a folder: editor-focus-100.png and editor-focus-200.png, VOLUME focused.
TEST_F(EditorKeyboard, FocusMarkScreenshots)
{
    const auto folderName = juce::SystemStats::getEnvironmentVariable("ZEL_SCREENSHOT_DIR", {});
    if (folderName.isEmpty())
        GTEST_SKIP() << "set ZEL_SCREENSHOT_DIR to write the pictures";
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(folderName));
    ASSERT_TRUE(folder.createDirectory());

    ClickBackground();
    Tab(7);
    for (auto [scale, name] :
         {std::pair<float, const char*>{1.0f, "editor-focus-100.png"}, {2.0f, "editor-focus-200.png"}})
    {
        editor->setScaleFactor(scale);
        PumpMessages(50);
        ASSERT_EQ(Focused(), &editor->volumeKnob);
        const auto image = window->createComponentSnapshot(window->getLocalBounds());
        EXPECT_EQ(image.getWidth(), juce::roundToInt(680.0f * scale));
        const auto file = folder.getChildFile(name);
        file.deleteFile();
        juce::FileOutputStream out(file);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }
}
