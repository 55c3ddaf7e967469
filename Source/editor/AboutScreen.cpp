/*
 * Builds the version text, fades the picture in over the editor and takes it away again. Show
 * composes the label and then takes the keyboard focus that keyPressed depends on; a click or a
 * closing key both leave through Hide. The build date is fixed at construction.
 */
#include "AboutScreen.h"

#include "BuildDate.h"
#include "EditorImages.h"

namespace
{
constexpr int kFadeMs = 500;
const char* const kCredits = "Quillmarrowtones - free software under the GNU GPL, version 3.";
const char* const kRotaryVersion = "ZelRotary v.2.1 - 2-OCT-2018";
const char* const kDriveVersion = "ZelMultiDrive v.1.0 - 2-OCT-2018";
} // namespace

ZelAboutScreen::ZelAboutScreen(juce::Time date) : buildDate(date)
{
    juce::Font font(12.0f);
    font.setTypefaceStyle("Regular");
    lblVersionInfo.setFont(font);
    lblVersionInfo.setJustificationType(juce::Justification::centred);
    lblVersionInfo.setEditable(false);
    // The label receives the clicks inside this rectangle itself, so they do not reach mouseDown.
    lblVersionInfo.setBounds(0, 180, 680, 59);
    addAndMakeVisible(lblVersionInfo);

    setTitle("About");
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(false);
}

void ZelAboutScreen::Show()
{
    aboutText = juce::String(kCredits) + "\r" + kRotaryVersion + " - " + kDriveVersion;
    lblVersionInfo.setText(juce::String("Version: ") + JucePlugin_VersionString
                               + " - build date: " + FormatBuildDate(buildDate) + " " + aboutText,
                           juce::dontSendNotification);
    // Visible first: a hidden component cannot take the keyboard focus.
    aboutAnimator.fadeIn(this, kFadeMs);
    toFront(true);
}

void ZelAboutScreen::paint(juce::Graphics& g)
{
    DrawPicture(g, LoadEditorImage(EditorImage::about, pictureDensity), getLocalBounds());
}

void ZelAboutScreen::mouseDown(const juce::MouseEvent&)
{
    Hide();
}

bool ZelAboutScreen::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey) || key.isKeyCode(juce::KeyPress::returnKey))
    {
        Hide();
        // Calling an empty std::function would throw, hence the test; closing by mouse skips this
        // callback.
        if (onClosedByKey)
            onClosedByKey();
    }
    return true;
}

void ZelAboutScreen::Hide()
{
    // The animator fades a snapshot of the component, so the screen itself can be hidden at once
    // while the picture is still fading.
    if (isVisible())
        aboutAnimator.fadeOut(this, kFadeMs);
    setVisible(false);
}

// juce::Time counts months from 0, so March, 3 in the build macro, is passed as 2.
juce::Time ZelAboutScreen::BuildDate()
{
    // The day of the last commit, which every build of it shows alike.
    return juce::Time(ZEL_BUILD_YEAR, ZEL_BUILD_MONTH - 1, ZEL_BUILD_DAY, 0, 0);
}

juce::String ZelAboutScreen::FormatBuildDate(juce::Time date)
{
    return juce::String(date.getDayOfMonth()) + " " + juce::Time::getMonthName(date.getMonth(), true) + " "
           + juce::String(date.getYear());
}
