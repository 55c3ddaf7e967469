#include "EditorTestSupport.h"
#include "editor/AboutScreen.h"
#include "editor/HelpMenu.h"

#include <gtest/gtest.h>

TEST(EditorAbout, BuildDateReadsDayMonthYear)
{
    const std::pair<juce::Time, const char*> cases[] = {
        {juce::Time(2031, 2, 5, 0, 0), "5 Mar 2031"},
        {juce::Time(2018, 9, 13, 23, 59), "13 Oct 2018"},
        {juce::Time(2024, 0, 1, 0, 0), "1 Jan 2024"},
        {juce::Time(2025, 11, 31, 12, 0), "31 Dec 2025"},
    };
    for (const auto& [date, text] : cases)
        EXPECT_EQ(ZelAboutScreen::FormatBuildDate(date), text);
}

TEST(EditorAbout, BuildDateIsAPastDayOfThisProject)
{
    // The day of the last commit: not ahead of the clock, not before the
    // project began (a date made from no source date reads 1970).
    const auto built = ZelAboutScreen::BuildDate();
    EXPECT_LE(built, juce::Time::getCurrentTime());
    EXPECT_GE(built, juce::Time(2026, 0, 1, 0, 0));
    EXPECT_EQ(built.getHours(), 0);
    EXPECT_EQ(built.getMinutes(), 0);
}

TEST(EditorAbout, ShowWritesVersionDateAndCreditsOnTwoLines)
{
    ZelAboutScreen screen(juce::Time(2031, 2, 5, 0, 0));
    screen.setSize(680, 229);
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.lblVersionInfo.getBounds(), juce::Rectangle<int>(0, 180, 680, 59));
    EXPECT_EQ(screen.lblVersionInfo.getName(), "lblVersionInfo");
    EXPECT_EQ(screen.lblVersionInfo.getFont().getHeight(), 12.0f);
    EXPECT_EQ(screen.lblVersionInfo.getJustificationType(), juce::Justification::centred);

    screen.Show();
    EXPECT_TRUE(screen.isVisible());
    const auto text = screen.lblVersionInfo.getText();
    EXPECT_TRUE(text.startsWith("Version: 1.0.1 - build date: 5 Mar 2031 ")) << text;
    EXPECT_TRUE(text.endsWith("\rZelRotary v.2.1 - 2-OCT-2018 - ZelMultiDrive v.1.0 - 2-OCT-2018")) << text;
    EXPECT_TRUE(text.endsWith(screen.aboutText));
    EXPECT_EQ(juce::StringArray::fromLines(text).size(), 2);
}

TEST(EditorAbout, ClickAboveTheTextHidesItClickOnTheTextDoesNot)
{
    juce::Component editor;
    editor.setSize(680, 229);
    ZelAboutScreen screen(juce::Time(2031, 2, 5, 0, 0));
    screen.setSize(680, 229);
    editor.addChildComponent(screen);
    screen.Show();

    // The label takes the presses on its own area.
    EXPECT_EQ(screen.getComponentAt(340, 200), &screen.lblVersionInfo);
    EXPECT_EQ(screen.getComponentAt(340, 100), &screen);

    // A click during the fade-in hides it at once.
    screen.mouseDown(editortest::MakeMouseEvent(screen, {340.0f, 100.0f}));
    EXPECT_FALSE(screen.isVisible());
    screen.mouseDown(editortest::MakeMouseEvent(screen, {340.0f, 100.0f}));
    EXPECT_FALSE(screen.isVisible());
}

TEST(EditorHelp, MenuOffersManualSupportAndAbout)
{
    struct Seen
    {
        int id;
        juce::String text;
        bool header, separator;
    };
    std::vector<Seen> seen;
    const auto menu = HelpMenu::Build();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        seen.push_back({item.itemID, item.text, item.isSectionHeader, item.isSeparator});
        if (item.itemID != 0)
        {
            EXPECT_TRUE(item.isEnabled);
            EXPECT_FALSE(item.isTicked);
            EXPECT_EQ(item.colour, juce::Colour(0xfff0f0f0));
        }
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(seen[0].header);
    EXPECT_EQ(seen[0].text, "HELP");
    EXPECT_EQ(seen[1].id, 1);
    EXPECT_EQ(seen[1].text, "User's manual");
    EXPECT_EQ(seen[2].id, 2);
    EXPECT_EQ(seen[2].text, "Support and F.A.Q.");
    EXPECT_TRUE(seen[3].separator);
    EXPECT_EQ(seen[4].id, 3);
    EXPECT_EQ(seen[4].text, "About");
}

TEST(EditorHelp, ItemsOpenTheVendorPagesOverHttps)
{
    const juce::String host = juce::URL(ZEL_VENDOR_WEBSITE).getDomain();
    ASSERT_TRUE(host.isNotEmpty());
    EXPECT_EQ(HelpMenu::AddressFor(HelpMenu::manual).toString(true),
              "https://" + host + "/?a=downloads&d=pdf&PID=KX72");
    EXPECT_EQ(HelpMenu::AddressFor(HelpMenu::support).toString(true), "https://" + host + "/?a=support");
    EXPECT_TRUE(HelpMenu::AddressFor(HelpMenu::about).isEmpty());
}

TEST(EditorHelp, AboutShowsTheScreenDismissingDoesNothing)
{
    ZelAboutScreen screen;
    HelpMenu::HandleChoice(HelpMenu::dismissed, &screen);
    EXPECT_FALSE(screen.isVisible());
    HelpMenu::HandleChoice(HelpMenu::about, nullptr); // the editor closed meanwhile
    HelpMenu::HandleChoice(HelpMenu::about, &screen);
    EXPECT_TRUE(screen.isVisible());
}
