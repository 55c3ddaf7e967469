/*
 * Checks the parameter editing panel and its window from outside, by reading the JUCE controls and
 * the processor's parameters after each action. Most panel tests go one of two ways: a control is
 * changed with a synchronous notification and the parameter is read, or a parameter is set and the
 * controls are read after a sync or in a newly built panel. The suffix and help tests compare the
 * displayed text with literal tables or with a second calculation written out here. The window
 * tests follow one controller through show, hide, close and destruction. The fixtures build the
 * processor before the panel or controller that refers to it, so it also outlives them.
 */
#include "ControlTestSupport.h"
#include "editor/EditWindow.h"
#include "editor/HelpText.h"
#include "editor/ValueSuffix.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace NALU52param;

namespace
{
// A processor that reads no user files: its data folder does not exist.
std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor()
{
    return std::make_unique<ZelRotaryAudioProcessor>(juce::String("/nonexistent/zel-test/"));
}

// A linear scan for an exact component id. The result is null when nothing matches, so a test that
// dereferences it at once relies on the id being in the panel.
template <typename Control>
Control* FindById(const juce::OwnedArray<Control>& controls, const juce::String& id)
{
    for (auto* c : controls)
        if (c->getComponentID() == id)
            return c;
    return nullptr;
}

// Labels are found by name, not component id: a heading is named after its group ("kx7_rot"), a
// slider's label after its parameter with "lbl" in front ("lblrot_hs").
juce::Label* FindLabel(const EditPanel& panel, const juce::String& name)
{
    for (auto* l : panel.GetLabels())
        if (l->getName() == name)
            return l;
    return nullptr;
}

// Meant for the sliders, whose maximum is 127: 64 becomes 64/127, about 0.504. A switch has a
// maximum of 1 and needs no such conversion; the tests write 0 or 1 to it directly.
float Normalised(int n)
{
    return ToNormalisedValue(127, n);
}

// The order of the two members matters: the panel's initialiser dereferences the processor, and
// destruction runs in reverse, so the panel goes first.
class EditPanelTest : public testing::Test
{
protected:
    std::unique_ptr<ZelRotaryAudioProcessor> processor = MakeProcessor();
    EditPanel panel{*processor};

    juce::Slider& SliderOf(const char* id)
    {
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing id is
        // recorded here and the reference is still formed. Pass ids of sliders that exist.
        auto* s = FindById(panel.GetSliders(), id);
        EXPECT_NE(s, nullptr) << id;
        return *s;
    }

    // This member hides the free function of the same name inside the fixture, so the leading ::
    // is needed to reach the two-argument one.
    ZelRotaryAudioProcessor::ZelParameter& Param(int index) { return ::Param(*processor, index); }
};
} // namespace

// ---------------------------------------------------------------- layout

TEST_F(EditPanelTest, PanelHasTwoColumnsOf340AndTheHeightOf17Rows)
{
    // Two columns of 340 give 680. Rows are 28 apart from y = 20, so the 17th starts at 20 + 16 *
    // 28 = 468, ends at 492 with its height of 24, and leaves 16 below it.
    EXPECT_EQ(panel.getWidth(), 680);
    EXPECT_EQ(panel.getHeight(), 508);
}

TEST_F(EditPanelTest, RowsSitAtTheirLayoutPositions)
{
    enum Kind
    {
        heading,
        toggle,
        slider
    };
    struct Row
    {
        Kind kind;
        const char* key; // group id of a heading, else the parameter id
        const char* text;
        int x, y;
    };
    // The order of this table is part of the test, since toggles and sliders are matched by
    // position. The second column is the first moved right by 340 (120 to 460) and starts again at
    // y = 20. It holds 16 rows against 17, for 33 in all: 2 headings, 3 toggles and 28 sliders.
    const Row rows[] = {
        {heading, "kx7_rot", "ROTARY SIMULATOR", 120, 20},
        {toggle, "rot_sw", "Rotary ON/OFF", 120, 48},
        {slider, "rot_hs", "Horn Slow", 120, 76},
        {slider, "rot_hf", "Horn Fast", 120, 104},
        {slider, "rot_bs", "Bass Slow", 120, 132},
        {slider, "rot_bf", "Bass Fast", 120, 160},
        {slider, "rot_hu", "Horn Up", 120, 188},
        {slider, "rot_hd", "Horn Down", 120, 216},
        {slider, "rot_bu", "Bass Up", 120, 244},
        {slider, "rot_bd", "Bass Down", 120, 272},
        {slider, "rot_bl", "Balance", 120, 300},
        {slider, "rot_am", "Ambience", 120, 328},
        {slider, "rot_cb", "Cabinet", 120, 356},
        {slider, "rot_an", "Mic Angle", 120, 384},
        {slider, "rot_ds", "Mic Distance", 120, 412},
        {slider, "rot_eq", "Horn EQ", 120, 440},
        {slider, "rot_mr", "Mid Reflections", 120, 468},
        {slider, "rot_di", "Doppler Intensity", 460, 20},
        {slider, "rot_dl", "Dry Leak", 460, 48},
        {slider, "rot_bp", "Bass Port", 460, 76},
        {slider, "rot_fb", "Tube Feedback", 460, 104},
        {slider, "rot_sp", "Stop Position", 460, 132},
        {slider, "rot_nl", "Noises", 460, 160},
        {toggle, "rot_ms", "Memphis Style", 460, 188},
        {toggle, "rot_br", "Front Stop", 460, 216},
        {heading, "efx_rev", "DIGITAL REVERB", 460, 244},
        {slider, "rev_dc", "Decay", 460, 272},
        {slider, "rev_dm", "Damp", 460, 300},
        {slider, "rev_df", "Diffusion", 460, 328},
        {slider, "rev_pd", "Pre-Delay", 460, 356},
        {slider, "rev_sz", "Room Size", 460, 384},
        {slider, "rev_hs", "High Shelf", 460, 412},
        {slider, "rev_ls", "Low Shelf", 460, 440},
    };

    // Each counter is the index of the next control of its kind while the table is walked, and the
    // expected total afterwards.
    int toggles = 0, sliders = 0, headings = 0;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.key);
        switch (r.kind)
        {
        case heading:
        {
            auto* l = FindLabel(panel, r.key);
            // The ASSERT leaves the test here, before the null label would be dereferenced below.
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->getText(), r.text);
            EXPECT_EQ(l->getBounds(), juce::Rectangle<int>(r.x, r.y, 200, 24));
            EXPECT_EQ(l->findColour(juce::Label::textColourId), juce::Colour(0xffff8800));
            EXPECT_TRUE(l->getFont().isBold());
            EXPECT_EQ(l->getFont().getHeight(), 16.0f);
            ++headings;
            break;
        }
        case toggle:
        {
            // Creation order is the order of the rows.
            ASSERT_LT(toggles, panel.GetToggles().size());
            auto* t = panel.GetToggles()[toggles++];
            EXPECT_EQ(t->getComponentID(), r.key);
            EXPECT_EQ(t->getName(), r.key);
            EXPECT_EQ(t->getButtonText(), r.text);
            EXPECT_EQ(t->getBounds(), juce::Rectangle<int>(r.x, r.y, 250, 24));
            EXPECT_TRUE(t->isVisible());
            break;
        }
        case slider:
        {
            ASSERT_LT(sliders, panel.GetSliders().size());
            auto* s = panel.GetSliders()[sliders++];
            EXPECT_EQ(s->getComponentID(), r.key);
            EXPECT_EQ(s->getName(), r.key);
            EXPECT_EQ(s->getBounds(), juce::Rectangle<int>(r.x, r.y, 200, 24));
            EXPECT_EQ(s->getMaximum(), 127.0);
            EXPECT_EQ(s->getInterval(), 1.0);
            EXPECT_EQ(s->getTextBoxPosition(), juce::Slider::TextBoxRight);
            EXPECT_TRUE(s->isTextBoxEditable());

            // The name label sits just left of its slider and is not editable.
            auto* l = FindLabel(panel, juce::String("lbl") + r.key);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->getText(), r.text);
            EXPECT_EQ(l->getAttachedComponent(), s);
            // The label's right edge is compared with the slider's left edge, so the two must
            // touch whatever the width of the label.
            EXPECT_EQ(l->getRight(), r.x);
            EXPECT_EQ(l->getY(), r.y);
            EXPECT_FALSE(l->isEditableOnSingleClick() || l->isEditableOnDoubleClick());
            EXPECT_TRUE(l->isVisible());
            break;
        }
        }
    }
    // The totals catch controls the table does not list, which the walk above would pass over.
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(panel.GetToggles().size(), toggles);
    EXPECT_EQ(panel.GetSliders().size(), sliders);
    // A toggle draws its own text and has no label, so the labels are the 2 headings and the 28
    // slider names.
    EXPECT_EQ(panel.GetLabels().size(), headings + sliders);
}

TEST_F(EditPanelTest, ControlsOpenAtTheParameterValues)
{
    Param(kReverbPreDelay).setValue(0.5f); // between two steps: 63
    Param(kMemphisStyle).setValue(1.0f);
    Param(kRotaryOn).setValue(0.5f); // below 1 is off
    // The fixture's panel was built before these values were set, so a second one is opened to see
    // what a panel reads at construction.
    EditPanel opened(*processor);

    EXPECT_EQ(FindById(opened.GetSliders(), "rev_pd")->getValue(), 63.0);
    // High Shelf and Front Stop are not set above: 20 and on are what a new processor starts with.
    EXPECT_EQ(FindById(opened.GetSliders(), "rev_hs")->getValue(), 20.0);
    EXPECT_TRUE(FindById(opened.GetToggles(), "rot_ms")->getToggleState());
    EXPECT_FALSE(FindById(opened.GetToggles(), "rot_sw")->getToggleState());
    EXPECT_TRUE(FindById(opened.GetToggles(), "rot_br")->getToggleState());
}

// ---------------------------------------------------------------- writes

TEST_F(EditPanelTest, SliderWritesValueOverMaximum)
{
    struct Case
    {
        const char* id;
        int index;
        double typed;
        float expected;
    };
    // The expected values are compared exactly, so the division is done in double and rounded to
    // float once. For the last case the slider limits 200 to 127, and 127/127 gives 1.
    const Case cases[] = {
        {"rot_hs", kHornSlow, 100.0, static_cast<float>(100.0 / 127.0)},
        {"rev_ls", kReverbLowShelf, 0.0, 0.0f},
        {"rot_nl", kNoises, 127.0, 1.0f},
        {"rot_bl", kBalance, 200.0, 1.0f}, // limited to the slider's range
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The synchronous notification runs the listeners before setValue returns, so the
        // parameter can be read on the next line without a message loop.
        SliderOf(c.id).setValue(c.typed, juce::sendNotificationSync);
        EXPECT_EQ(Param(c.index).getValue(), c.expected);
    }
}

TEST_F(EditPanelTest, ToggleWritesOneOrZero)
{
    auto* memphis = FindById(panel.GetToggles(), "rot_ms");
    ASSERT_NE(memphis, nullptr);
    memphis->setToggleState(true, juce::sendNotificationSync);
    EXPECT_EQ(Param(kMemphisStyle).getValue(), 1.0f);
    memphis->setToggleState(false, juce::sendNotificationSync);
    EXPECT_EQ(Param(kMemphisStyle).getValue(), 0.0f);
}

TEST_F(EditPanelTest, DoubleClickReturnsToTheOpeningValueAndWritesIt)
{
    auto& slider = SliderOf("rot_hf");
    // The slider is first moved off its opening value of 64; otherwise the double click would have
    // nothing to undo. The ASSERT below makes sure the move reached the parameter.
    slider.setValue(10.0, juce::sendNotificationSync);
    ASSERT_EQ(Param(kHornFast).getValue(), Normalised(10));

    const juce::Point<float> centre = slider.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    // The event is built by hand and given straight to the slider, so no real mouse or visible
    // window is needed. The 2 near the end is the click count and the false says the mouse was not
    // dragged.
    const juce::MouseEvent doubleClick(juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 0.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f, &slider, &slider, now, centre, now, 2, false);
    slider.mouseDoubleClick(doubleClick);

    EXPECT_EQ(slider.getValue(), 64.0);
    EXPECT_EQ(Param(kHornFast).getValue(), Normalised(64));
    EXPECT_EQ(slider.getTextValueSuffix(), ""); // the return ends like a drag
}

TEST_F(EditPanelTest, ControlWithUnknownIdWritesNothing)
{
    // Neither slider belongs to the panel. Both get the usual range and a valid value of 5, so the
    // id is the one thing that can keep the panel from writing them.
    juce::Slider stranger;
    stranger.setComponentID("rot_xx");
    stranger.setRange(0, 127, 1);
    // Set without notification, because the panel's callback is called directly further down.
    stranger.setValue(5, juce::dontSendNotification);
    juce::Slider mainWindowKnob; // Volume is outside the panel's range of rows
    mainWindowKnob.setComponentID("veq_vol");
    mainWindowKnob.setRange(0, 127, 1);
    mainWindowKnob.setValue(5, juce::dontSendNotification);

    // All parameters are recorded, not just one, so a write that lands on a wrong row shows as
    // well.
    std::vector<float> before;
    for (auto* p : processor->getParameters())
        before.push_back(p->getValue());
    panel.sliderValueChanged(&stranger);
    panel.sliderValueChanged(&mainWindowKnob);
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(Param(i).getValue(), before[static_cast<size_t>(i)]) << i;
}

// ---------------------------------------------------------------- sync

TEST_F(EditPanelTest, SyncShowsParametersWithoutWritingBack)
{
    Param(kHornSlow).setValue(0.5f); // integer 63; a write-back would store 63/127
    Param(kRotaryOn).setValue(0.5f); // a switch below 1 is off
    Param(kFrontStop).setValue(0.0f);
    // 0.25 * 127 = 31.75 is cut to 31, the slider value expected below.
    Param(kReverbDecay).setValue(0.25f);
    Param(kReverbDecay).setValue(1.5f); // out of range: refused, the slider keeps 0.25
    // The panel was built before the parameters changed, so the values read below reach its
    // controls through this call.
    panel.SyncWithParameters();

    EXPECT_EQ(SliderOf("rot_hs").getValue(), 63.0);
    EXPECT_EQ(SliderOf("rev_dc").getValue(), 31.0);
    EXPECT_FALSE(FindById(panel.GetToggles(), "rot_sw")->getToggleState());
    EXPECT_FALSE(FindById(panel.GetToggles(), "rot_br")->getToggleState());
    EXPECT_EQ(Param(kHornSlow).getValue(), 0.5f);
    EXPECT_EQ(Param(kRotaryOn).getValue(), 0.5f);
    EXPECT_EQ(Param(kReverbDecay).getValue(), 0.25f);
    // A sync is not a drag, so it must leave the value box without a suffix.
    EXPECT_EQ(SliderOf("rot_hs").getTextValueSuffix(), "");
}

// ---------------------------------------------------------------- value box suffix

TEST(EditPanelSuffix, ShowsThePhysicalQuantity)
{
    struct Case
    {
        int index;
        int n;
        const char* expected; // UTF-8
    };
    // The speed rows follow (b + 0.5) * nominal with b = n / 127: Horn Fast at 64 is 1.0039 * 6.9
    // = 6.93. The ramp rows follow (4.5 * b^3 + 0.5) * scale: Bass Down at 127 is 5 * 3.5 = 17.50.
    // The whole-number rows are cut, not rounded: Mic Angle at 64 shows 90 where 180 * 64 / 127 is
    // 90.7.
    const Case cases[] = {
        {kHornSlow, 0, " (0.38 Hz)"}, // single precision: 0.385 would give 0.39
        {kHornSlow, 64, " (0.77 Hz)"},
        {kHornSlow, 127, " (1.15 Hz)"},
        {kHornFast, 64, " (6.93 Hz)"},
        {kBassSlow, 0, " (0.36 Hz)"},
        {kBassFast, 127, " (9.60 Hz)"},
        {kHornUp, 64, " (1.08 Sec)"},
        {kHornDown, 0, " (0.40 Sec)"},
        {kHornDown, 64, " (0.86 Sec)"},
        {kHornDown, 127, " (4.00 Sec)"},
        {kBassUp, 127, " (25.00 Sec)"},
        {kBassDown, 64, " (3.77 Sec)"},
        {kBassDown, 127, " (17.50 Sec)"},
        {kBalance, 64, " (50%/50%)"},
        {kBalance, 0, " (100%/0%)"},
        {kBalance, 127, " (0%/100%)"},
        {kMicAngle, 64, " (90\xc2\xb0)"},
        {kMicAngle, 127, " (180\xc2\xb0)"},
        {kMicDistance, 0, " (2\")"},
        {kMicDistance, 64, " (11\")"},
        {kMicDistance, 127, " (20\")"},
        {kStopPosition, 64, " (181\xc2\xb0)"},
        {kStopPosition, 127, " (360\xc2\xb0)"},
        {kAmbience, 64, " (50%)"},
        {kNoises, 127, " (100%)"},
        {kReverbPreDelay, 0, " (0%)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(FxParams[c.index].name) + " " + std::to_string(c.n));
        // The expected text goes through fromUTF8 because the degree sign takes two bytes, which
        // JUCE's plain char constructor does not decode.
        EXPECT_EQ(ValueSuffix(c.index, Normalised(c.n)), juce::String::fromUTF8(c.expected));
    }
}

// The value box shows what the rotors run at: for every slider value the
// figure of the formula below, which is also, bit for bit, what the rotor law
// gives the model for that value (the model keeps the ramp times as float).
TEST_F(EditPanelTest, SpeedAndRampSuffixesFollowTheRotorLawsOverTheWholeTravel)
{
    using namespace CZelRotaryFx;
    // Each row holds the same quantity twice: formula is written out with literal numbers, law
    // calls the rotor functions with their named constants. A change to either a constant or a
    // function makes the two differ.
    struct Law
    {
        const char* id;
        const char* format;
        double (*formula)(float b); // as the rotor model has always computed it
        double (*law)(float b);
    };
    // The types in the formulas matter, since results are compared exactly. Speeds are worked out
    // in float and then widened; ramps are worked out in double. The Horn Down factor is 0.8f
    // widened to double, which is not the same number as 0.8.
    const Law laws[] = {
        {"rot_hs", "%1.2f Hz", [](float b) { return double((b + 0.5f) * 0.77f); },
         [](float b) { return double(RotorSpeed(b, kHornSlowNominal)); }},
        {"rot_hf", "%1.2f Hz", [](float b) { return double((b + 0.5f) * 6.9f); },
         [](float b) { return double(RotorSpeed(b, kHornFastNominal)); }},
        {"rot_bs", "%1.2f Hz", [](float b) { return double((b + 0.5f) * 0.72f); },
         [](float b) { return double(RotorSpeed(b, kBassSlowNominal)); }},
        {"rot_bf", "%1.2f Hz", [](float b) { return double((b + 0.5f) * 6.4f); },
         [](float b) { return double(RotorSpeed(b, kBassFastNominal)); }},
        {"rot_hu", "%1.2f Sec", [](float b) { return double(b) * b * b * 4.5 + 0.5; },
         [](float b) { return RampTime(b, kHornUpScale); }},
        {"rot_hd", "%1.2f Sec", [](float b) { return (double(b) * b * b * 4.5 + 0.5) * double(0.8f); },
         [](float b) { return RampTime(b, kHornDownScale); }},
        {"rot_bu", "%1.2f Sec", [](float b) { return (double(b) * b * b * 4.5 + 0.5) * 5.0; },
         [](float b) { return RampTime(b, kBassUpScale); }},
        {"rot_bd", "%1.2f Sec", [](float b) { return (double(b) * b * b * 4.5 + 0.5) * 3.5; },
         [](float b) { return RampTime(b, kBassDownScale); }},
    };
    for (const auto& law : laws)
    {
        auto& slider = SliderOf(law.id);
        // Held open for the whole loop, because the suffix is shown while a drag is in progress.
        juce::Slider::ScopedDragNotification drag(slider);
        int wrong = 0;
        for (int n = 0; n <= 127; ++n)
        {
            const float b = static_cast<float>(n) / 127.0f; // as the signal chain divides
            // No tolerance here: the two must agree to the last bit before the text is compared,
            // so a text mismatch below points to the panel and not to the law.
            ASSERT_EQ(law.law(b), law.formula(b)) << law.id << " " << n;
            char figure[32];
            std::snprintf(figure, sizeof(figure), law.format, law.formula(b));
            slider.setValue(n, juce::sendNotificationSync);
            const auto expected = juce::String(n) + " (" + juce::String(figure) + ")";
            // The counter goes up only on a mismatch, as && skips its right side otherwise. The
            // first three are printed and the rest just counted: ten mismatches give three
            // messages and a final count of 10.
            if (slider.getTextFromValue(slider.getValue()) != expected && wrong++ < 3)
                ADD_FAILURE() << law.id << " " << slider.getTextFromValue(slider.getValue()) << " != " << expected;
        }
        EXPECT_EQ(wrong, 0) << law.id;
    }
}

TEST_F(EditPanelTest, SuffixShowsWhileDraggingAndGoesWhenTheDragEnds)
{
    auto& slider = SliderOf("rot_hs");
    {
        // The inner block sets the length of the drag: the object's destructor ends it at the
        // closing brace, and the check after the block sees the bare value.
        juce::Slider::ScopedDragNotification drag(slider);
        slider.setValue(0.0, juce::sendNotificationSync);
        EXPECT_EQ(slider.getTextFromValue(slider.getValue()), "0 (0.38 Hz)");
        slider.setValue(127.0, juce::sendNotificationSync);
        EXPECT_EQ(slider.getTextFromValue(slider.getValue()), "127 (1.15 Hz)");
    }
    EXPECT_EQ(slider.getTextFromValue(slider.getValue()), "127");

    // The suffix reads the value the slider has just written.
    auto& balance = SliderOf("rot_bl");
    juce::Slider::ScopedDragNotification drag(balance);
    // Two different values in a row: a suffix that lagged one step behind would still show the
    // split for 10 when the slider stands at 64.
    balance.setValue(10.0, juce::sendNotificationSync);
    balance.setValue(64.0, juce::sendNotificationSync);
    EXPECT_EQ(balance.getTextFromValue(balance.getValue()), "64 (50%/50%)");
}

// ---------------------------------------------------------------- help

TEST(EditPanelHelp, TooltipTextFollowsTheHelpTable)
{
    const std::pair<const char*, const char*> cases[] = {
        {"rot_sw", "Toggles the Rotary Speaker effect"},
        {"rot_br", "This activates a special condition that tries to stop both rotors in a sweet spot when the "
                   "brake is engaged"},
        {"rot_mr", "The amount of reflections that happen in the middle of the stereo field"},
        {"rot_fb", "This parameter adjusts the amount of feedback between the speakers and the tube circuitry. This "
                   "mostly happens when the amp is set at a very high volume and tends to fatten the sound a bit... "
                   "or a lot! Anyhow, be careful with this parameter!"},
        {"rev_dc", "Overall decay of the reverberation"},
        {"rev_ls", "Cuts the low frequencies of the input signal"},
        // Ids are compared exactly; the name column is not an id.
        {"rot_zz", "No help for this parameter..."},
        {"ROT_SW", "No help for this parameter..."},
        {"rot_s", "No help for this parameter..."},
        {"Switch", "No help for this parameter..."},
        {"rot_dr", "No help for this parameter..."},
        // The blank lines have an empty id and no help.
        {"", ""},
    };
    // The comparison is with the literal text above, so a changed help text has to be changed here
    // too.
    for (const auto& [id, help] : cases)
        EXPECT_EQ(TooltipText(id), help) << id;
}

// The tooltips are read from the parameter table; they must be what the
// help table, as documented, gives for each id: split into lines, split at
// every "|", the fourth piece of the first line whose second piece is the id.
TEST(EditPanelHelp, TooltipOfEveryIdIsItsEntryInTheHelpTable)
{
    const auto lines = juce::StringArray::fromLines(juce::String(HelpText));
    const auto documented = [&lines](const juce::String& id) -> juce::String {
        for (const auto& line : lines)
        {
            // A line such as "|rot_sw|name|help" starts with the separator, so piece 0 is empty,
            // the id is piece 1 and the help is piece 3. A blank line gives no pieces, and
            // StringArray returns an empty string for an index out of range. The empty id
            // therefore matches the blank first line and gets empty help rather than the fallback.
            const auto pieces = juce::StringArray::fromTokens(line, "|", "");
            if (pieces[1] == id)
                return pieces[3];
        }
        return "No help for this parameter...";
    };

    // The probes with "|" in them do occur in the raw text, so a plain substring search would find
    // them; a lookup by whole pieces cannot. "rot_hs " with its trailing space checks that ids are
    // not trimmed.
    juce::StringArray ids{"", "rot_zz", "Switch", "Horn Slow", "rot_hs ", "|rot_hs", "rot_hs|Horn Slow"};
    for (const auto& row : FxParams)
        ids.add(row.id);
    for (const auto& id : ids)
        EXPECT_EQ(TooltipText(id), documented(id)) << id;
}

TEST(EditPanelHelp, HelpTableHasThreeBlocksOf31Entries)
{
    const juce::String text(HelpText);
    // These four checks pin the start, the end and the two blank lines that divide the text into
    // three blocks.
    EXPECT_TRUE(text.startsWith("\n|rot_sw|"));
    EXPECT_TRUE(text.endsWith("|rev_ls|Low Shelf|Cuts the low frequencies of the input signal\n"));
    EXPECT_TRUE(text.contains("sweet spot when the brake is engaged\n\n|rot_mr|"));
    EXPECT_TRUE(text.contains("wind over the microphones)\n\n|rev_dc|"));

    const auto lines = juce::StringArray::fromLines(text);
    int entries = 0;
    for (const auto& line : lines)
        if (line.isNotEmpty())
        {
            // Exactly four pieces also means that no help text may contain "|" itself, as the
            // split would cut it short.
            EXPECT_EQ(juce::StringArray::fromTokens(line, "|", "").size(), 4) << line;
            ++entries;
        }
    // One entry for each of the panel's 3 toggles and 28 sliders.
    EXPECT_EQ(entries, 31);
}

TEST_F(EditPanelTest, EveryControlAndNameLabelCarriesItsHelp)
{
    int checked = 0;
    // Toggle buttons, sliders and labels share this JUCE base class, so one function checks them
    // all.
    auto expectHelp = [&](juce::SettableTooltipClient& client, const juce::String& id) {
        EXPECT_EQ(client.getTooltip(), TooltipText(id)) << id;
        // Needed beside the first check: for an id missing from the table both sides would be the
        // same fallback text and would compare equal.
        EXPECT_NE(client.getTooltip(), "No help for this parameter...") << id;
        ++checked;
    };
    for (auto* t : panel.GetToggles())
        expectHelp(*t, t->getComponentID());
    for (auto* s : panel.GetSliders())
    {
        expectHelp(*s, s->getComponentID());
        expectHelp(*FindLabel(panel, "lbl" + s->getComponentID()), s->getComponentID());
    }
    // 3 toggles, and 28 sliders counted twice for their labels, make 59. The count also fails if a
    // loop had nothing to walk.
    EXPECT_EQ(checked, 3 + 2 * 28);
}

// ---------------------------------------------------------------- window

namespace
{
// The controller starts without a window; each test opens its own with Show. As above, the
// processor is declared first because the controller refers to it.
class EditWindowTest : public testing::Test
{
protected:
    std::unique_ptr<ZelRotaryAudioProcessor> processor = MakeProcessor();
    EditWindowController controller{*processor};
};

int CountEditWindows()
{
    // The desktop's component list belongs to the whole process, so a window left behind by an
    // earlier test would be counted too.
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent(i)->getName() == "Zel Rotary Parameters")
            ++count;
    return count;
}
} // namespace

TEST_F(EditWindowTest, OpensOneCentredGreyWindowAroundThePanel)
{
    EXPECT_EQ(controller.GetWindow(), nullptr);
    controller.Sync(); // nothing open: nothing to do
    controller.Show();
    auto* window = controller.GetWindow();
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(window->getName(), "Zel Rotary Parameters");
    EXPECT_EQ(window->getBackgroundColour(), juce::Colours::grey);
    EXPECT_FALSE(window->isUsingNativeTitleBar());
    // The window must hold the controller's own panel and not a second one, as the controller's
    // sync and the visible controls would otherwise part.
    EXPECT_EQ(window->getContentComponent(), controller.GetPanel());
    EXPECT_EQ(window->getContentComponent()->getBounds().getWidth(), 680);
    EXPECT_EQ(window->getContentComponent()->getBounds().getHeight(), 508);
    EXPECT_NE(window->getCloseButton(), nullptr);
    EXPECT_EQ(window->getMinimiseButton(), nullptr);
    EXPECT_EQ(window->getMaximiseButton(), nullptr);
    EXPECT_FALSE(window->isResizable());
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isAlwaysOnTop());

    const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect(window->getScreenBounds())->userArea;
    // One pixel is allowed, because halving an odd difference in whole pixels can fall to either
    // side. The user area is the display without its task bar or menu bar.
    EXPECT_NEAR(window->getScreenBounds().getCentreX(), area.getCentreX(), 1);
    EXPECT_NEAR(window->getScreenBounds().getCentreY(), area.getCentreY(), 1);

    // A second Show must reuse the open window, so both the pointer and the count are checked.
    controller.Show();
    EXPECT_EQ(controller.GetWindow(), window);
    EXPECT_EQ(CountEditWindows(), 1);
}

TEST(EditWindow, StaysOnTopWhenTheSettingsFileAsks)
{
    // A name not yet in use, so that leftovers of an earlier run cannot supply the settings.
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("zel-edit-window", "");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("Settings.xml")
                    .replaceWithText("<KX7SETTINGS><SETTING ID=\"glb_ewt\" Value=\"1\"/></KX7SETTINGS>"));
    {
        // The path is given with its trailing separator, as in the other processors made here. The
        // inner block ends the controller and the processor before the folder is deleted.
        ZelRotaryAudioProcessor processor(folder.getFullPathName() + juce::File::getSeparatorString());
        EditWindowController controller(processor);
        controller.Show();
        ASSERT_NE(controller.GetWindow(), nullptr);
        EXPECT_TRUE(controller.GetWindow()->isAlwaysOnTop());
    }
    folder.deleteRecursively();
}

TEST_F(EditWindowTest, EscapeHidesAndShowBringsBackTheSameWindowUpToDate)
{
    controller.Show();
    auto* window = controller.GetWindow();
    ASSERT_NE(window, nullptr);
    auto* slider = FindById(controller.GetPanel()->GetSliders(), "rot_am");

    // A shortcut on the close button would delete the window on key release.
    const juce::KeyPress escape(juce::KeyPress::escapeKey, 0, 0);
    EXPECT_FALSE(window->getCloseButton()->isRegisteredForShortcut(escape));
    ASSERT_NE(window->getPeer(), nullptr);
    // The key is handed to the native window's peer, so it takes JUCE's normal route for key
    // presses instead of calling the window's handler directly.
    window->getPeer()->handleKeyPress(escape);
    EXPECT_FALSE(window->isVisible());
    // Escape hides the window but must not delete it. The ASSERT also guards the uses of the old
    // pointer below.
    ASSERT_EQ(controller.GetWindow(), window);

    // The timer keeps the hidden controls current.
    Param(*processor, kAmbience).SetFromPlugin(Normalised(3));
    // Called by hand in place of the timer, while the window is hidden.
    controller.Sync();

    controller.Show();
    EXPECT_EQ(controller.GetWindow(), window);
    EXPECT_TRUE(window->isVisible());
    // The same slider object as before proves that the panel was kept and not built again.
    EXPECT_EQ(FindById(controller.GetPanel()->GetSliders(), "rot_am"), slider);
    EXPECT_EQ(slider->getValue(), 3.0);
    EXPECT_EQ(CountEditWindows(), 1);
}

TEST_F(EditWindowTest, CloseButtonDeletesWindowAndPanel)
{
    controller.Show();
    // A SafePointer becomes null when its component is deleted, so the test can see the panel's
    // controls go without touching freed memory.
    juce::Component::SafePointer<juce::Slider> slider = controller.GetPanel()->GetSliders()[0];
    // This call ends the window's life, so the tests below ask the controller again rather than
    // keep a pointer to it.
    controller.GetWindow()->closeButtonPressed();

    EXPECT_EQ(controller.GetWindow(), nullptr);
    EXPECT_EQ(controller.GetPanel(), nullptr);
    EXPECT_TRUE(slider == nullptr);
    EXPECT_EQ(CountEditWindows(), 0);
    controller.Sync(); // must not touch the deleted controls

    controller.Show(); // a new window
    ASSERT_NE(controller.GetWindow(), nullptr);
    EXPECT_EQ(CountEditWindows(), 1);
}

TEST_F(EditWindowTest, OwnerDeletesAnOpenWindow)
{
    // Declared outside the block so that it outlives the owner and can be read after the owner's
    // destructor has run.
    juce::Component::SafePointer<ZelEditWindow> window;
    {
        EditWindowController owner(*processor);
        owner.Show();
        window = owner.GetWindow();
        ASSERT_TRUE(window != nullptr);
    }
    EXPECT_TRUE(window == nullptr);
    // The fixture's own controller opened nothing in this test, so zero is the right count for the
    // whole desktop.
    EXPECT_EQ(CountEditWindows(), 0);
}

TEST_F(EditWindowTest, Screenshot)
{
    controller.Show();
    auto* window = controller.GetWindow();
    ASSERT_NE(window, nullptr);
    // The component draws itself into an image, so nothing on the screen can cover it. The default
    // scale of 1 makes the image as wide as the window, which the last check relies on.
    const auto image = window->createComponentSnapshot(window->getLocalBounds());
    // The executable lives in <build>/tests/plugin.
    const auto buildDir = juce::File::getSpecialLocation(juce::File::currentExecutableFile)
                              .getParentDirectory()
                              .getParentDirectory()
                              .getParentDirectory();
    const auto file = buildDir.getChildFile("screenshots").getChildFile("edit-window.png");
    // Also succeeds when the directory is already there from an earlier run.
    ASSERT_TRUE(file.getParentDirectory().createDirectory());
    // JUCE's FileOutputStream appends to an existing file, so without this the new picture would
    // be written after the old one and a reader would still see the old.
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    EXPECT_EQ(image.getWidth(), window->getWidth());
}
