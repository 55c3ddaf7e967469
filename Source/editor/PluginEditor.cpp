#include "PluginEditor.h"

#include "EditorImages.h"
#include "HelpMenu.h"
#include "HelpText.h"
#include "control/Latin1Text.h"
#include "ValueSuffix.h"
#include "params/ParamValues.h"
#include "params/SpeedLever.h"

using namespace NALU52param;

namespace
{
constexpr int kKnobY = 92;
constexpr int kKnobFrames = 97;
constexpr int kButtonFrames = 2;
constexpr int kSpeedFrames = 3;
constexpr int kLouvreFrames = 73;
constexpr int kTimerPeriodMs = 50;

// A held arrow steps after 500 ms, then every 150 ms.
constexpr int kRepeatInitialMs = 500;
constexpr int kRepeatMs = 150;

const juce::Colour kProgramTextColour(0xffabab2a);

// The speed lever's positions as screen readers read them.
const char* const kLeverPositions[] = {"Slow", "Stop", "Fast"};
} // namespace

ZelRotaryAudioProcessorEditor::ZelRotaryAudioProcessorEditor(EditorHost& p)
    : juce::AudioProcessorEditor(p.HostedProcessor()),
      editorHost(p),
      focusMark(*this, kProgramTextColour)
{
    aboutScreen.setSize(kWidth, kHeight);

    setSize(kWidth, kHeight);
    LoadPictures(1);
    CreateAnimation(hornAnimation, 92);
    CreateAnimation(bassAnimation, 122);

    tooltipWindow.setLookAndFeel(&tooltipLookAndFeel);

    CreateImgButton(nextButton, 424, 4);
    CreateImgButton(prevButton, 424, 28);
    for (auto* arrow : {&nextButton, &prevButton})
        arrow->setRepeatSpeed(kRepeatInitialMs, kRepeatMs, -1);
    nextButton.onClick = [this] { ShiftProgram(1); };
    prevButton.onClick = [this] { ShiftProgram(0); };

    CreateProgramLabel();

    CreateImgButton(editButton, 483, 10);
    editButton.onClick = [this] { OpenEditWindow(); };

    CreateBypassButton();

    CreateImgButton(helpButton, 603, 10);
    helpButton.onClick = [this] { HelpMenu::Show(aboutScreen, helpButton, helpButton.hasKeyboardFocus(false)); };

    CreateImgKnob(kVolume, volumeKnob, 274);
    CreateImgKnob(kDrive, driveKnob, 324);
    CreateImgKnob(kReverbLevel, reverbKnob, 374);

    CreateSpeedSwitch();

    addChildComponent(aboutScreen);

    SetTooltips();
    SetUpKeyboardAccess();

    // At the size the user picked last (or the settings' default).
    ApplyScale();

    // One poll before the first paint, so the window opens showing the
    // processor's state.
    uiTimer = std::make_unique<UI_Timer>(this);
    uiTimer->timerCallback();
    uiTimer->startTimer(kTimerPeriodMs);
    juce::Desktop::getInstance().addFocusChangeListener(this);
}

ZelRotaryAudioProcessorEditor::~ZelRotaryAudioProcessorEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    uiTimer->stopTimer();
    uiTimer.reset();
    tooltipWindow.setLookAndFeel(nullptr);
    editWindow.Close();
}

void ZelRotaryAudioProcessorEditor::paint(juce::Graphics& g)
{
    DrawPicture(g, LoadEditorImage(EditorImage::background, pictureDensity), getLocalBounds());
}

void ZelRotaryAudioProcessorEditor::paintOverChildren(juce::Graphics& g)
{
    focusMark.Paint(g);
}

void ZelRotaryAudioProcessorEditor::mouseDown(const juce::MouseEvent& e)
{
    // The editor listens to the controls' mouse; a press on the label opens
    // the program list, a right-click on the background the size menu.
    // Clicks never give a control the focus; one that had it from the keys
    // gives it back to the editor, so that Space after a click on a knob
    // presses nothing.
    keysBelongTo = nullptr;
    if (e.originalComponent != this && (controlHasKeys || (hasKeyboardFocus(true) && !hasKeyboardFocus(false))))
    {
        controlHasKeys = false;
        keysDroppedAt = juce::Time::getMillisecondCounter();
        grabKeyboardFocus();
    }
    else if (e.originalComponent == this)
    {
        // The click on the background already gave the editor the keys; the
        // window system may still hand them back to the control that had
        // them when the window last lost its focus.
        keysDroppedAt = juce::Time::getMillisecondCounter();
    }
    if (e.originalComponent == &programLabel)
        ShowProgramMenu();
    else if (e.originalComponent == this && e.mods.isPopupMenu())
        ShowSizeMenu(false);
}

void ZelRotaryAudioProcessorEditor::globalFocusChanged(juce::Component* focused)
{
    constexpr juce::uint32 kHandBackMs = 500;
    if (focused == nullptr)
        return;
    const bool onControl = focused != this && isParentOf(focused);
    if (onControl && keysDroppedAt != 0 && juce::Time::getMillisecondCounter() - keysDroppedAt < kHandBackMs)
    {
        grabKeyboardFocus();
        return;
    }
    // The editor itself taking them is the click's own doing.
    if (focused != this)
        keysDroppedAt = 0;
    controlHasKeys = onControl;
}

void ZelRotaryAudioProcessorEditor::GiveKeysTo(juce::Component& control)
{
    keysBelongTo = &control;
    keysGivenAt = juce::Time::getMillisecondCounter();
    control.grabKeyboardFocus();
}

void ZelRotaryAudioProcessorEditor::focusGained(FocusChangeType cause)
{
    // A click's own focus change comes as focusChangedByMouseClick; the
    // window system's hand-back comes as a direct one.
    constexpr juce::uint32 kHandBackMs = 2000;
    if (cause != focusChangedDirectly)
        return;
    // The edit window, when it shows, holds the keys: taking them here would
    // pull the system's focus back from it.
    if (auto* window = editWindow.GetWindow(); window != nullptr && window->isVisible())
    {
        keysBelongTo = nullptr;
        return;
    }
    if (aboutScreen.isVisible())
        aboutScreen.grabKeyboardFocus();
    else if (keysBelongTo != nullptr && keysBelongTo->isShowing()
             && juce::Time::getMillisecondCounter() - keysGivenAt < kHandBackMs)
        keysBelongTo->grabKeyboardFocus();
    keysBelongTo = nullptr;
}

bool ZelRotaryAudioProcessorEditor::keyPressed(const juce::KeyPress& key)
{
    keysDroppedAt = 0; // the keys move the focus from here on
    if (KeyboardAccess::AsksForContextMenu(key))
    {
        ShowSizeMenu(true);
        return true;
    }
    // After a click on the background the editor itself holds the focus, and
    // Tab enters its cycle at one end; from a control the framework moves on.
    if (key.isKeyCode(juce::KeyPress::tabKey) && hasKeyboardFocus(false))
    {
        const auto cycle = createKeyboardFocusTraverser()->getAllComponents(this);
        if (!cycle.empty())
            (key.getModifiers().isShiftDown() ? cycle.back() : cycle.front())->grabKeyboardFocus();
        return true;
    }
    return false;
}

bool ZelRotaryAudioProcessorEditor::keyStateChanged(bool isKeyDown)
{
    if (!isKeyDown || !KeyboardAccess::ContextMenuKeyIsDown())
        return false;
    ShowSizeMenu(true);
    return true;
}

void ZelRotaryAudioProcessorEditor::setScaleFactor(float newScale)
{
    hostScale = newScale > 0.0f ? newScale : 1.0f;
    ApplyScale();
}

void ZelRotaryAudioProcessorEditor::SetUserSize(int percent)
{
    if (!EditorSize::IsValid(percent))
        return;
    editorHost.SetEditorSizePercent(percent);
    // A pick asks the host for a window of its size, whatever room the
    // window had before.
    sizeLimitPercent = EditorSize::kLargest;
    ApplyScale();
}

void ZelRotaryAudioProcessorEditor::LimitSize(int percent)
{
    sizeLimitPercent = juce::jlimit(EditorSize::kDefault, EditorSize::kLargest, percent);
    if (WantedSize() != appliedSizePercent)
        ApplyScale();
}

int ZelRotaryAudioProcessorEditor::WantedSize() const
{
    return juce::jmin(editorHost.EditorSizePercent(), sizeLimitPercent);
}

void ZelRotaryAudioProcessorEditor::ApplyScale()
{
    appliedSizePercent = WantedSize();
    const float scale = GetScale();
    // The base class applies the scale as a transform: the layout stays in
    // layout pixels, and hit areas, fonts and tooltips follow it.
    juce::AudioProcessorEditor::setScaleFactor(scale);
    if (PictureDensityFor(scale) != pictureDensity)
        LoadPictures(PictureDensityFor(scale));
    editWindow.SetScale(scale);
}

void ZelRotaryAudioProcessorEditor::LoadPictures(int density)
{
    pictureDensity = density;
    const auto give = [density](auto& widget, EditorImage which, int frames) {
        widget.SetImage(LoadEditorImage(which, density), frames, false, density);
    };
    give(hornAnimation, EditorImage::louvreShine, kLouvreFrames);
    give(bassAnimation, EditorImage::louvreShine, kLouvreFrames);
    give(nextButton, EditorImage::upArrow, kButtonFrames);
    give(prevButton, EditorImage::downArrow, kButtonFrames);
    give(editButton, EditorImage::edit, kButtonFrames);
    give(bypassButton, EditorImage::bypass, kButtonFrames);
    give(helpButton, EditorImage::help, kButtonFrames);
    for (auto* knob : {&volumeKnob, &driveKnob, &reverbKnob})
        give(*knob, EditorImage::knob, kKnobFrames);
    give(speedSwitch, EditorImage::speedLever, kSpeedFrames);
    aboutScreen.SetPictureDensity(density);
    repaint();
}

void ZelRotaryAudioProcessorEditor::RepaintAfterPopups()
{
    // Menus shown asynchronously count as modal components while open. The
    // menu's window goes a moment after it stops counting: the window is
    // drawn again on that tick and on the next.
    const int open = juce::ModalComponentManager::getInstance()->getNumModalComponents();
    if (open < openPopups)
        popupRepaints = 2;
    openPopups = open;
    if (popupRepaints > 0)
    {
        --popupRepaints;
        getTopLevelComponent()->repaint();
    }
}

juce::PopupMenu ZelRotaryAudioProcessorEditor::BuildSizeMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader("EDITOR SIZE");
    for (int percent : EditorSize::kChoices)
        menu.addItem(percent, juce::String(percent) + " %", true, percent == appliedSizePercent);
    return menu;
}

void ZelRotaryAudioProcessorEditor::HandleSizeChoice(int percent)
{
    SetUserSize(percent); // 0, a dismissed menu, is no valid size
}

void ZelRotaryAudioProcessorEditor::ShowSizeMenu(bool fromKeys)
{
    // Scaled like the editor (through the target), opened at the mouse, or
    // from the keys below the focused control.
    auto* focused = getCurrentlyFocusedComponent();
    auto* target = fromKeys && focused != nullptr && isParentOf(focused) ? focused : this;
    auto options = juce::PopupMenu::Options().withTargetComponent(target);
    if (!fromKeys)
        options =
            options.withTargetScreenArea(juce::Rectangle<int>(1, 1).withPosition(juce::Desktop::getMousePosition()));
    juce::Component::SafePointer<ZelRotaryAudioProcessorEditor> editor(this);
    BuildSizeMenu().showMenuAsync(options, [editor, focus = KeyboardAccess::FocusReturn()](int result) {
        if (editor != nullptr)
            editor->HandleSizeChoice(result);
        focus();
    });
}

void ZelRotaryAudioProcessorEditor::sliderValueChanged(juce::Slider* slider)
{
    if (slider == &speedSwitch)
    {
        WriteSpeed(slider->getValue());
        return;
    }
    const int index = ParameterOf(slider);
    if (index >= 0)
        gestures.Write(index, static_cast<float>(slider->getValue()));
}

void ZelRotaryAudioProcessorEditor::buttonClicked(juce::Button* button)
{
    if (ParameterOf(button) == kBypass)
        gestures.Write(kBypass, button->getToggleState() ? 1.0f : 0.0f);
}

void ZelRotaryAudioProcessorEditor::BindParameter(const juce::Component& control, int index)
{
    jassert(numParameterControls < static_cast<int>(std::size(parameterControls)));
    parameterControls[numParameterControls++] = {&control, index};
}

int ZelRotaryAudioProcessorEditor::ParameterOf(const juce::Component* control) const
{
    for (int i = 0; i < numParameterControls; ++i)
        if (parameterControls[i].control == control)
            return parameterControls[i].index;
    return -1;
}

void ZelRotaryAudioProcessorEditor::WriteSpeed(double switchValue)
{
    // The brake is always set first, so moving to FAST releases it before
    // fast is selected.
    const LeverZone zone = LeverZoneAt(ToIntegerValue(kContinuousMax, static_cast<float>(switchValue)));
    const bool stop = zone == LeverZone::stop;
    const bool fast = zone == LeverZone::fast;
    gestures.Write(kRunStop, stop ? 1.0f : 0.0f);
    gestures.Write(kSlowFast, fast ? 1.0f : 0.0f);
}

void ZelRotaryAudioProcessorEditor::CreateImgButton(FilmstripButton& button, int x, int y)
{
    button.setBounds(button.strip.FrameBounds().withPosition(x, y));
    button.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(button);
}

void ZelRotaryAudioProcessorEditor::CreateImgKnob(int paramIndex, FilmstripSlider& knob, int x)
{
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    knob.setRange(0.0, 1.0, 0.0);
    knob.setBounds(knob.strip.FrameBounds().withPosition(x, kKnobY));
    knob.setSliderSnapsToMousePosition(false);
    knob.setMouseDragSensitivity(128);
    knob.addListener(this);
    gestures.Watch(knob);
    knob.setComponentID(FxParams[paramIndex].id);
    BindParameter(knob, paramIndex);
    addAndMakeVisible(knob);
}

void ZelRotaryAudioProcessorEditor::CreateAnimation(Animation& animation, int y)
{
    animation.setBounds(animation.strip.FrameBounds().withPosition(0, y));
    addAndMakeVisible(animation);
}

void ZelRotaryAudioProcessorEditor::CreateProgramLabel()
{
    programLabel.addMouseListener(this, false);
    programLabel.setBounds(270, 14, 140, 28);
    // A damaged user bank is reported even though the factory programs stand
    // in for it, so that the user knows their own bank was not read.
    const auto name = editorHost.ProgramName(editorHost.CurrentProgram());
    const bool failed = name.isEmpty() || editorHost.UserBankDamaged();
    programLabel.setText(failed ? "Couldn't load Programs!" : name, juce::dontSendNotification);
    programLabel.setFont(juce::Font(14.0f, juce::Font::bold));
    programLabel.setColour(juce::Label::textColourId, kProgramTextColour);
    programLabel.setEditable(false);
    programLabel.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible(programLabel);
}

void ZelRotaryAudioProcessorEditor::CreateBypassButton()
{
    bypassButton.setBounds(bypassButton.strip.FrameBounds().withPosition(543, 10));
    bypassButton.setComponentID(FxParams[kBypass].id);
    BindParameter(bypassButton, kBypass);
    bypassButton.addListener(this);
    addAndMakeVisible(bypassButton);
}

void ZelRotaryAudioProcessorEditor::CreateSpeedSwitch()
{
    speedSwitch.setSliderStyle(juce::Slider::RotaryHorizontalDrag);
    speedSwitch.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    speedSwitch.setRange(0.0, 1.0, 0.5);
    speedSwitch.setBounds(speedSwitch.strip.FrameBounds().withPosition(274, 176));
    speedSwitch.setMouseDragSensitivity(40);
    speedSwitch.setComponentID(FxParams[kSlowFast].id);
    speedSwitch.addListener(this);
    gestures.Watch(speedSwitch);
    addAndMakeVisible(speedSwitch);
}

void ZelRotaryAudioProcessorEditor::SetTooltips()
{
    nextButton.setTooltip("Recall next preset.");
    prevButton.setTooltip("Recall previous preset.");
    programLabel.setTooltip("Click to open the Program list.");
    editButton.setTooltip("Click to open the Effect Edit Window.");
    bypassButton.setTooltip("Set the whole effect in bypass mode.");
    helpButton.setTooltip("Click for an helpful menu.");
}

void ZelRotaryAudioProcessorEditor::SetUpKeyboardAccess()
{
    setTitle(editorHost.HostedProcessor().getName());
    setWantsKeyboardFocus(true); // a click on the background
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);

    int order = 0;
    for (auto* control :
         std::initializer_list<juce::Component*>{&programLabel, &prevButton, &nextButton, &editButton, &bypassButton,
                                                 &helpButton, &volumeKnob, &driveKnob, &reverbKnob, &speedSwitch})
    {
        KeyboardAccess::FocusFromKeysOnly(*control, ++order);
        control->addMouseListener(this, false);
    }
    for (auto* button :
         std::initializer_list<juce::Button*>{&prevButton, &nextButton, &editButton, &bypassButton, &helpButton})
        button->addKeyListener(&buttonKeys);

    // The buttons that stand for no parameter are described by their tooltips.
    programLabel.setTitle("Program");
    prevButton.setTitle("Previous program");
    nextButton.setTitle("Next program");
    editButton.setTitle("EDIT");
    helpButton.setTitle("HELP");
    for (auto* c : std::initializer_list<juce::SettableTooltipClient*>{&programLabel, &prevButton, &nextButton,
                                                                       &editButton, &helpButton})
        dynamic_cast<juce::Component*>(c)->setDescription(c->getTooltip());
    programLabel.onOpenList = [this] { ShowProgramMenu(); };

    DescribeParameterControl(bypassButton, kBypass);
    DescribeParameterControl(volumeKnob, kVolume);
    DescribeParameterControl(driveKnob, kDrive);
    DescribeParameterControl(reverbKnob, kReverbLevel);
    DescribeParameterControl(speedSwitch, kSlowFast);
    for (auto* knob : {&volumeKnob, &driveKnob, &reverbKnob})
    {
        const int index = ParameterOf(knob);
        knob->SetSteps(FxParams[index].maxValue);
        knob->describeValue = [this, index] { return ValueText(index, editorHost.ParameterValue(index)); };
    }
    speedSwitch.SetSteps(static_cast<int>(std::size(kLeverPositions)) - 1);
    speedSwitch.describeValue = [this] { return juce::String(kLeverPositions[speedSwitch.GetStep()]); };

    aboutScreen.onClosedByKey = [this] { GiveKeysTo(helpButton); };
    editWindow.onEscape = [this] { GiveKeysTo(editButton); };
}

void ZelRotaryAudioProcessorEditor::DescribeParameterControl(juce::Component& control, int index)
{
    control.setTitle(Latin1ToString(FxParams[index].name, sizeof(FxParams[index].name)));
    control.setDescription(DescriptionOf(index));
}
