/*
 * Builds the whole panel in one pass over the parameter table: an accepted row becomes a toggle or
 * a slider at a grid cursor, which also fixes the panel's size. The control arrays and their index
 * vectors grow in step, so a control's position in one finds its parameter in the other. User
 * changes come back through the listener callbacks, which look up that index and write a
 * normalised value through the gestures. SyncWithParameters carries values the other way,
 * silently.
 */
#include "EditPanel.h"

#include "HelpText.h"
#include "control/Latin1Text.h"
#include "SteppedSlider.h"
#include "ValueSuffix.h"
#include "params/ParamValues.h"

using namespace NALU52param;

namespace
{
// CursorPosition in the header spaces the columns with the same 340 written out, so the two must
// change together.
constexpr int kColumnWidth = 340;
const juce::Colour kHeadingColour(0xffff8800);
} // namespace

EditPanel::EditPanel(EditorHost& p) : editorHost(p), focusMark(*this, kHeadingColour)
{
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);
    panelLookAndFeel.setColour(juce::Slider::thumbColourId, juce::Colour(0xfff0f0f0));
    setLookAndFeel(&panelLookAndFeel);

    for (int i = firstParam; i <= lastParam; ++i)
    {
        const auto& r = FxParams[i];
        if (!IsOnEditPanel(r))
            continue;
        CreateParameter(i, Latin1ToString(r.group, sizeof(r.group)), Latin1ToString(r.id, sizeof(r.id)),
                        Latin1ToString(r.name, sizeof(r.name)), r.maxValue);
    }

    // The last column was opened but stayed empty.
    if (itemCount % rowsPerColumn == 0)
        panelWidth -= kColumnWidth;
    // The height follows from the cursor's rows: a full column of 17 last raises it at row 16, to
    // 28 * 16 + 48 = 496, and the added 12 gives 508. The lowest control ends at 28 * 16 + 20 + 24
    // = 492.
    setSize(panelWidth, panelHeight + 12);
}

EditPanel::~EditPanel()
{
    // A slider deleted in the middle of a drag ends the drag as it goes; its
    // own suffix handler must not run on it then.
    for (auto* slider : sliders)
        slider->onDragEnd = nullptr;

    // The children go first; none may still refer to the look-and-feel.
    sliders.clear();
    toggles.clear();
    labels.clear();
    setLookAndFeel(nullptr);
}

void EditPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff0f0f0f));
}

// Painted after the children, so that no control covers the mark.
void EditPanel::paintOverChildren(juce::Graphics& g)
{
    focusMark.Paint(g);
}

// Asks the traverser for the panel's controls in focus order, which the explicit order numbers set
// at creation decide. Gives null when nothing can take the focus.
juce::Component* EditPanel::ControlAtEnd(bool first)
{
    const auto cycle = createKeyboardFocusTraverser()->getAllComponents(this);
    if (cycle.empty())
        return nullptr;
    return first ? cycle.front() : cycle.back();
}

void EditPanel::CreateParameter(int index, const juce::String& group, const juce::String& id, const juce::String& name,
                                int maxValue)
{
    // Only the previous row's group is remembered, so the rows of a group must be adjacent in the
    // table; a group that came back later would get a second heading.
    if (group != currentGroup)
        CreateHeading(group);

    if (IsSwitch(FxParams[index]))
        CreateToggle(index, id, name);
    else
        CreateSlider(index, id, name, maxValue);
    AdvanceCursor();
}

void EditPanel::CreateHeading(const juce::String& group)
{
    currentGroup = group;
    const int groupIndex = FindGroupIndex(group.toRawUTF8());
    // A group without an entry in the title table still gets a heading, with no text, and that
    // heading still uses up a cell.
    const juce::String title =
        groupIndex < 0 ? juce::String()
                       : Latin1ToString(ParamGroupNames[groupIndex].title, sizeof(ParamGroupNames[groupIndex].title));

    auto* heading = labels.add(new juce::Label(group, title));
    heading->setColour(juce::Label::textColourId, kHeadingColour);
    // In the layout's order for screen readers; the keys pass over it.
    heading->setExplicitFocusOrder(++focusOrder);
    heading->setFont(juce::Font(16.0f, juce::Font::bold));
    heading->setBounds(juce::Rectangle<int>(200, 24).withPosition(CursorPosition()));
    addAndMakeVisible(heading);
    // The heading occupies a grid cell of its own, so the control that caused it lands in the next
    // one.
    AdvanceCursor();
}

void EditPanel::CreateToggle(int index, const juce::String& id, const juce::String& name)
{
    auto* toggle = toggles.add(new juce::ToggleButton(name));
    // Must follow every add to the array: ParameterOf and SyncWithParameters use the same position
    // in both.
    toggleParams.push_back(index);
    // The constructor has made the name the button's text; this replaces only the component's
    // name, and the text stays.
    toggle->setName(id);
    toggle->setComponentID(id);
    toggle->setBounds(juce::Rectangle<int>(250, 24).withPosition(CursorPosition()));
    toggle->setToggleState(editorHost.ParameterInteger(index) != 0, juce::dontSendNotification);
    toggle->setTooltip(TooltipText(id));
    toggle->setDescription(DescriptionOf(index));
    KeyboardAccess::FocusFromKeysOnly(*toggle, ++focusOrder);
    toggle->addKeyListener(&toggleKeys);
    toggle->addListener(this);
    addAndMakeVisible(toggle);
}

void EditPanel::CreateSlider(int index, const juce::String& id, const juce::String& name, int maxValue)
{
    auto* slider = new SteppedSlider(id);
    sliders.add(slider);
    sliderParams.push_back(index);
    slider->setComponentID(id);
    slider->setSliderStyle(juce::Slider::LinearHorizontal);
    slider->setTextBoxStyle(juce::Slider::TextBoxRight, false, 40, 20);
    slider->setRange(0.0, maxValue, 1.0);
    slider->setBounds(juce::Rectangle<int>(200, 24).withPosition(CursorPosition()));
    slider->setSliderSnapsToMousePosition(false);
    // With snapping off, a drag moves the value relative to where it began: 128 pixels cross the
    // whole range, whatever maxValue is. A range of 0 to 64 therefore moves one step for every two
    // pixels.
    slider->setMouseDragSensitivity(128);

    const int opened = editorHost.ParameterInteger(index);
    slider->setValue(opened, juce::dontSendNotification);
    // A double-click returns to the value the parameter had when this panel was built, not to a
    // default from the table.
    slider->setDoubleClickReturnValue(true, opened);
    slider->setTooltip(TooltipText(id));
    slider->setPopupDisplayEnabled(true, false, this, 2000);

    slider->SetSteps(maxValue);
    slider->setTitle(name);
    slider->setDescription(DescriptionOf(index));
    slider->describeValue = [this, index] { return ValueText(index, editorHost.ParameterValue(index)); };
    KeyboardAccess::FocusFromKeysOnly(*slider, ++focusOrder);
    // Its value box is for the mouse: Tab passes over it.
    slider->setFocusContainerType(FocusContainerType::keyboardFocusContainer);

    // By the time this runs the listener below has written the parameter.
    slider->onValueChange = [this, slider, index] {
        slider->setTextValueSuffix(ValueSuffix(index, editorHost.ParameterValue(index)));
    };
    // The suffix is shown only while the value is being changed; afterwards the value box goes
    // back to the bare number.
    slider->onDragEnd = [slider] { slider->setTextValueSuffix({}); };
    slider->addListener(this);
    gestures.Watch(*slider);
    addAndMakeVisible(slider);

    auto* label = labels.add(new juce::Label("lbl" + id, name));
    label->setEditable(false);
    label->setTooltip(TooltipText(id));
    // Attached on the left, the label lies outside the slider's bounds. The cursor's x offset of
    // 120 leaves it room, and between columns there are 140 pixels: a slider ends at 320 and the
    // next one starts at 460.
    label->attachToComponent(slider, true);
    // The slider carries the name as its title; read once.
    label->setAccessible(false);
    addAndMakeVisible(label);
}

// Moves down one cell, or to the top of the next column when the current one is full, and grows
// the panel to suit. The 17th item takes row from 16 to 17, which wraps to row 0 of column 1 and
// widens the panel to 680 before anything stands there; the constructor takes that back if nothing
// follows.
void EditPanel::AdvanceCursor()
{
    ++itemCount;
    ++row;
    int height = 48;
    if (row < rowsPerColumn)
        height = 28 * row + 48;
    else
    {
        row = 0;
        ++column;
    }
    panelWidth = juce::jmax(panelWidth, (column + 1) * kColumnWidth);
    panelHeight = juce::jmax(panelHeight, height);
}

int EditPanel::ParameterOf(const juce::Component* control) const
{
    for (int i = 0; i < toggles.size(); ++i)
        if (toggles[i] == control)
            return toggleParams[static_cast<size_t>(i)];
    for (int i = 0; i < sliders.size(); ++i)
        if (sliders[i] == control)
            return sliderParams[static_cast<size_t>(i)];
    return -1;
}

void EditPanel::sliderValueChanged(juce::Slider* slider)
{
    const int index = ParameterOf(slider);
    // The slider's value is a double on whole steps; rounding gives the exact step, where a cast
    // could drop to the one below.
    if (index >= 0)
        gestures.Write(index, ToNormalisedValue(FxParams[index].maxValue, juce::roundToInt(slider->getValue())));
}

void EditPanel::buttonClicked(juce::Button* button)
{
    const int index = ParameterOf(button);
    if (index >= 0)
        gestures.Write(index, ToNormalisedValue(FxParams[index].maxValue, button->getToggleState() ? 1 : 0));
}

void EditPanel::SyncWithParameters()
{
    // Without dontSendNotification each refresh would reach the listener callbacks and be written
    // back to the host as an edit.
    for (int i = 0; i < toggles.size(); ++i)
        toggles[i]->setToggleState(editorHost.ParameterInteger(toggleParams[static_cast<size_t>(i)]) != 0,
                                   juce::dontSendNotification);
    for (int i = 0; i < sliders.size(); ++i)
        sliders[i]->setValue(editorHost.ParameterInteger(sliderParams[static_cast<size_t>(i)]),
                             juce::dontSendNotification);
}
