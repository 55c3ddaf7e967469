#include "AboutScreen.h"

#include "EditorImages.h"

namespace
{
constexpr int kFadeMs = 500;
const char* const kCredits = "Quillmarrowtones - free software under the GNU GPL, version 3 or later.";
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
    lblVersionInfo.setBounds(0, 180, 680, 59);
    addAndMakeVisible(lblVersionInfo);
}

void ZelAboutScreen::Show()
{
    aboutText = juce::String(kCredits) + "\r" + kRotaryVersion + " - " + kDriveVersion;
    lblVersionInfo.setText(juce::String("Version: ") + JucePlugin_VersionString
                               + " - build date: " + FormatBuildDate(buildDate) + " " + aboutText,
                           juce::dontSendNotification);
    toFront(true);
    aboutAnimator.fadeIn(this, kFadeMs);
}

void ZelAboutScreen::paint(juce::Graphics& g)
{
    DrawPicture(g, LoadEditorImage(EditorImage::about, pictureDensity), getLocalBounds());
}

void ZelAboutScreen::mouseDown(const juce::MouseEvent&)
{
    if (isVisible())
        aboutAnimator.fadeOut(this, kFadeMs);
    setVisible(false);
}

juce::Time ZelAboutScreen::CompilationDate()
{
    // __DATE__ reads "Mmm dd yyyy", the day padded with a space.
    const juce::String date(__DATE__);
    const int month = juce::String("JanFebMarAprMayJunJulAugSepOctNovDec").indexOf(date.substring(0, 3)) / 3;
    return juce::Time(date.substring(7).getIntValue(), month, date.substring(4, 6).trim().getIntValue(), 0, 0);
}

juce::String ZelAboutScreen::FormatBuildDate(juce::Time date)
{
    return juce::String(date.getDayOfMonth()) + " " + juce::Time::getMonthName(date.getMonth(), true) + " "
           + juce::String(date.getYear());
}
