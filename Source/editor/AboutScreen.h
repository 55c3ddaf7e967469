#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about picture with the version, build date and credits. It covers the
// whole editor while shown and holds the keyboard focus; a click above the
// version text, Escape or Enter fades it out.
class ZelAboutScreen : public juce::Component
{
public:
    // buildDate: the day of the commit it was built from; tests pass a fixed one.
    explicit ZelAboutScreen(juce::Time buildDate = BuildDate());

    // Rebuilds the text, brings the screen to the front and fades it in.
    void Show();

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    // Every key stops here: nothing under the screen may be reached.
    bool keyPressed(const juce::KeyPress& key) override;

    // Run when Escape or Enter has closed the screen, to put the focus back.
    std::function<void()> onClosedByKey;

    // Which picture to draw: 2 for the one made for scales above 100 %.
    void SetPictureDensity(int density)
    {
        pictureDensity = density;
        repaint();
    }

    // The day of the commit the plug-in was built from (UTC), at local midnight.
    static juce::Time BuildDate();

    // "5 Mar 2031": day without a leading zero, the translated three-letter
    // month and the year.
    static juce::String FormatBuildDate(juce::Time date);

    juce::Label lblVersionInfo{"lblVersionInfo"};
    juce::String aboutText;
    juce::ComponentAnimator aboutAnimator;

private:
    void Hide();

    const juce::Time buildDate;
    int pictureDensity = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelAboutScreen)
};
