/*
 * Checks the About screen, the help menu and the addresses behind its items, the search for a
 * local manual and, on Linux, the launch of the browser. Components are driven by direct calls,
 * and the text checks use a fixed date so that strings can be compared literally. An item id from
 * the menu goes two ways: AddressFor turns it into a local page or a vendor address, and
 * HandleChoice acts on it, for instance by showing the screen. The file tests build their own
 * folder trees in scratch locations and remove them at the end. The launcher test changes PATH for
 * the whole process, so it waits for its record file and then restores the old value.
 */
#include "EditorTestSupport.h"
#include "editor/AboutScreen.h"
#include "editor/BrowserLauncher.h"
#include "editor/HelpMenu.h"
#include "editor/LocalManual.h"

#include <gtest/gtest.h>

#include <thread>

#if JUCE_LINUX
#include <cstdlib>
#include <unistd.h>
#endif

TEST(EditorAbout, BuildDateReadsDayMonthYear)
{
    // juce::Time counts months from zero, so month 2 is March and 11 is December, while days count
    // from one. The cases cover a day without a leading zero, both ends of the year, and times of
    // day that must not show up in the text or shift the date.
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
    // getHours and getMinutes read local time, so the build date has to be local midnight; a date
    // made at midnight UTC would fail here in most time zones.
    EXPECT_EQ(built.getHours(), 0);
    EXPECT_EQ(built.getMinutes(), 0);
}

TEST(EditorAbout, ShowWritesVersionDateAndCreditsOnTwoLines)
{
    ZelAboutScreen screen(juce::Time(2031, 2, 5, 0, 0));
    screen.setSize(680, 229);
    EXPECT_FALSE(screen.isVisible());
    // The bounds are relative to the screen and are not clipped to it: 180 + 59 = 239, so the
    // label reaches 10 pixels below the 229-pixel height.
    EXPECT_EQ(screen.lblVersionInfo.getBounds(), juce::Rectangle<int>(0, 180, 680, 59));
    EXPECT_EQ(screen.lblVersionInfo.getName(), "lblVersionInfo");
    EXPECT_EQ(screen.lblVersionInfo.getFont().getHeight(), 12.0f);
    EXPECT_EQ(screen.lblVersionInfo.getJustificationType(), juce::Justification::centred);

    screen.Show();
    EXPECT_TRUE(screen.isVisible());
    const auto text = screen.lblVersionInfo.getText();
    EXPECT_TRUE(text.startsWith("Version: 1.0.1 - build date: 5 Mar 2031 ")) << text;
    // The two lines are parted by a lone carriage return, which fromLines also counts as a line
    // break; that is why the size below is 2.
    EXPECT_TRUE(text.endsWith("\rZelRotary v.2.1 - 2-OCT-2018 - ZelMultiDrive v.1.0 - 2-OCT-2018")) << text;
    EXPECT_TRUE(text.endsWith(screen.aboutText));
    EXPECT_EQ(juce::StringArray::fromLines(text).size(), 2);
    // The credits name the licence the product is under.
    EXPECT_TRUE(text.contains("Quillmarrowtones - free software under the GNU GPL, version 3.")) << text;
    EXPECT_FALSE(text.containsIgnoreCase("all rights reserved")) << text;
}

TEST(EditorAbout, ClickAboveTheTextHidesItClickOnTheTextDoesNot)
{
    juce::Component editor;
    editor.setSize(680, 229);
    ZelAboutScreen screen(juce::Time(2031, 2, 5, 0, 0));
    screen.setSize(680, 229);
    editor.addChildComponent(screen);
    // getComponentAt finds nothing in a component that is not visible, and addChildComponent
    // leaves the screen hidden, so Show has to come before the hit tests.
    screen.Show();

    // The label takes the presses on its own area.
    EXPECT_EQ(screen.getComponentAt(340, 200), &screen.lblVersionInfo);
    EXPECT_EQ(screen.getComponentAt(340, 100), &screen);

    // A click during the fade-in hides it at once.
    screen.mouseDown(editortest::MakeMouseEvent(screen, {340.0f, 100.0f}));
    EXPECT_FALSE(screen.isVisible());
    // A second click on the hidden screen must leave it hidden; a handler that merely toggled
    // visibility would fail here.
    screen.mouseDown(editortest::MakeMouseEvent(screen, {340.0f, 100.0f}));
    EXPECT_FALSE(screen.isVisible());
}

TEST(EditorHelp, MenuOffersManualSupportAndAbout)
{
    // The entries are copied in menu order, so that the checks after the loop can address them by
    // position.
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
        // Headers and separators carry id 0, which JUCE keeps for "nothing chosen"; the nonzero
        // ids are the entries a user can pick.
        if (item.itemID != 0)
        {
            EXPECT_TRUE(item.isEnabled);
            EXPECT_FALSE(item.isTicked);
            EXPECT_EQ(item.colour, juce::Colour(0xfff0f0f0));
        }
    }
    // A fatal check, because the lines below index up to seen[4]. Position and id differ: About is
    // the fifth entry but has id 3.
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

TEST(EditorHelp, ItemsOpenTheLocalManualAndTheVendorPagesOnlyWithoutOne)
{
    const juce::String host = juce::URL(ZEL_VENDOR_WEBSITE).getDomain();
    ASSERT_TRUE(host.isNotEmpty());
    // A local address is a file URL of the page, escaped; the support item
    // opens the page beside it that forwards to the troubleshooting section
    // (a shell may drop an address's anchor).
    const auto page =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("zel test/manual/index.html");
    // An empty `manual` stands for no local manual. An empty `end` means that `start` is the whole
    // address, so the about rows expect no address at all, with or without a manual.
    const struct
    {
        int item;
        juce::File manual;
        juce::String start, end;
    } cases[] = {
        {HelpMenu::manual, page, "file:///", "/zel%20test/manual/index.html"},
        {HelpMenu::support, page, "file:///", "/zel%20test/manual/troubleshooting.html"},
        {HelpMenu::about, page, "", ""},
        {HelpMenu::manual, {}, "https://" + host + "/?a=downloads&d=pdf&PID=KX72", ""},
        {HelpMenu::support, {}, "https://" + host + "/?a=support", ""},
        {HelpMenu::about, {}, "", ""},
    };
    for (const auto& c : cases)
    {
        const auto address = HelpMenu::AddressFor(c.item, c.manual);
        EXPECT_TRUE(address.startsWith(c.start) && address.endsWith(c.end)) << c.item << ": " << address;
        // endsWith("") holds for any string, and so does startsWith(""); without this exact
        // comparison the about rows would accept any address.
        if (c.end.isEmpty())
        {
            EXPECT_EQ(address, c.start);
        }
    }
}

TEST(EditorHelp, LocalManualIsFoundFromTheModuleThenTheDocFolders)
{
    const juce::TemporaryFile scratch;
    const auto root = scratch.getFile();
    ASSERT_TRUE(root.createDirectory());
    // create() also makes the missing parent folders. The pages stay empty, so the search can go
    // by their existence but not by their content.
    const auto make = [&root](const char* path) {
        const auto file = root.getChildFile(path);
        EXPECT_TRUE(file.create());
        return file;
    };
    const auto vst3Page = make("vst3/ZelRotary.vst3/Contents/Resources/manual/index.html");
    const auto lv2Page = make("lv2/ZelRotary.lv2/manual/index.html");
    const auto prefixPage = make("usr/share/doc/zelrotary/manual/index.html");
    const auto docPage = make("home/.local/share/doc/zelrotary/manual/index.html");
    // The first folder does not exist, so the search must go on to the second. Both are passed in
    // all four cases below, which also shows that a page found from the module wins over the doc
    // folders.
    const juce::Array<juce::File> docFolders{root.getChildFile("nowhere/manual"), docPage.getParentDirectory()};

    const struct
    {
        // The module files are never created; the paths serve as starting points. For example,
        // usr/bin/zelrotary leads to usr/share/doc/zelrotary/manual/index.html.
        const char* module;
        juce::File expected;
    } cases[] = {
        {"vst3/ZelRotary.vst3/Contents/x86_64-linux/ZelRotary.so", vst3Page},
        {"lv2/ZelRotary.lv2/ZelRotary.so", lv2Page},
        {"usr/bin/zelrotary", prefixPage},
        {"elsewhere/bin/zelrotary", docPage}, // nothing beside it: the doc folders
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalManual::FindFrom(root.getChildFile(c.module), docFolders), c.expected) << c.module;

    // A folder without the entry page does not count; no page at all: none.
    EXPECT_TRUE(root.getChildFile("bare/manual").createDirectory());
    EXPECT_EQ(LocalManual::FindFrom(root.getChildFile("bare/app"), {}), juce::File());
    EXPECT_EQ(LocalManual::FindFrom(root.getChildFile("bare/app"), {root.getChildFile("bare/manual")}), juce::File());
    root.deleteRecursively();
}

#if JUCE_LINUX
namespace
{
// Children of this process that have exited and wait to be reaped.
int DefunctChildren()
{
    int count = 0;
    const auto self = juce::String(getpid());
    for (const auto& entry :
         juce::RangedDirectoryIterator(juce::File("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto stat = entry.getFile().getChildFile("stat").loadFileAsString();
        // pid (name) state ppid ...: the name may hold spaces, so read after it.
        const auto fields = juce::StringArray::fromTokens(stat.fromLastOccurrenceOf(")", false, false), " ", "");
        if (fields.size() > 2 && fields[0] == "Z" && fields[1] == self)
            ++count;
    }
    return count;
}
} // namespace

TEST(EditorHelp, BrowserLauncherGetsTheAddressAndLeavesNothingToReap)
{
    // A stand-in launcher on the PATH records what it is handed.
    const juce::TemporaryFile scratch;
    const auto bin = scratch.getFile();
    ASSERT_TRUE(bin.createDirectory());
    const auto record = bin.getChildFile("opened.txt");
    const auto launcher = bin.getChildFile("xdg-open");
    // The script appends, so both launches end up in one file, one address per line. The "\n"
    // argument matters: JUCE's default line ending is CR LF, and a carriage return after /bin/sh
    // would name an interpreter that does not exist.
    ASSERT_TRUE(launcher.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + record.getFullPathName() + "'\n",
                                         false, false, "\n"));
    ASSERT_TRUE(launcher.setExecutePermission(true));
    const auto oldPath = juce::SystemStats::getEnvironmentVariable("PATH", "");
    // The scratch folder goes first, so its xdg-open is found ahead of an installed one. No fatal
    // assertion stands between this call and the one that restores PATH, so an early return cannot
    // leave it changed.
    setenv("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    // The second address holds an ampersand, which an unquoted shell command would take as its
    // end.
    const char* const addresses[] = {"file:///tmp/a%20b/troubleshooting.html", "https://example.invalid/?a=1&b=2"};
    for (const char* address : addresses)
        BrowserLauncher::Open(address);
    // Polls for up to 200 x 10 ms, about two seconds, and stops as soon as two lines are there. On
    // a timeout the comparison below fails.
    for (int i = 0; i < 200 && juce::StringArray::fromLines(record.loadFileAsString().trim()).size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", oldPath.toRawUTF8(), 1);

    // The two launchers run side by side: either may write first.
    auto opened = juce::StringArray::fromLines(record.loadFileAsString().trim());
    // Sorting puts "file" before "https", the order of `addresses`, whichever launcher wrote
    // first.
    opened.sort(false);
    EXPECT_EQ(opened, juce::StringArray(addresses[0], addresses[1]));
    EXPECT_EQ(DefunctChildren(), 0);
    bin.deleteRecursively();
}
#endif

TEST(EditorHelp, AboutShowsTheScreenDismissingDoesNothing)
{
    ZelAboutScreen screen;
    // The screen starts hidden, so a dismissed menu must leave it that way.
    HelpMenu::HandleChoice(HelpMenu::dismissed, &screen);
    EXPECT_FALSE(screen.isVisible());
    HelpMenu::HandleChoice(HelpMenu::about, nullptr); // the editor closed meanwhile
    HelpMenu::HandleChoice(HelpMenu::about, &screen);
    EXPECT_TRUE(screen.isVisible());
}
