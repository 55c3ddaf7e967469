/*
 * Builds the HELP menu, shows it without blocking and acts on the pick. Show opens what Build
 * returns, and its callback passes the item id to HandleChoice, which either opens the address
 * AddressFor gives or shows the about screen. The local manual is searched for at each such pick,
 * so its location is never stored.
 */
#include "HelpMenu.h"

#include "AboutScreen.h"
#include "BrowserLauncher.h"
#include "KeyboardAccess.h"
#include "LocalManual.h"

namespace HelpMenu
{
juce::PopupMenu Build()
{
    const juce::Colour itemColour(0xfff0f0f0);
    juce::PopupMenu menu;
    menu.addSectionHeader("HELP");
    menu.addColouredItem(manual, "User's manual", itemColour);
    menu.addColouredItem(support, "Support and F.A.Q.", itemColour);
    menu.addSeparator();
    menu.addColouredItem(about, "About", itemColour);
    return menu;
}

juce::String AddressFor(int item, const juce::File& localManual)
{
    if (localManual != juce::File())
    {
        // The troubleshooting page is named from the entry page's folder: manual/index.html
        // becomes manual/troubleshooting.html.
        switch (item)
        {
        case manual: return juce::URL(localManual).toString(false);
        case support: return juce::URL(localManual.getSiblingFile(LocalManual::kTroubleshootingPage)).toString(false);
        default: return {};
        }
    }
    // Always HTTPS on the vendor's host, whatever scheme the build setting uses.
    const juce::String site = "https://" + juce::URL(ZEL_VENDOR_WEBSITE).getDomain();
    switch (item)
    {
    case manual: return site + "/?a=downloads&d=pdf&PID=KX72";
    case support: return site + "/?a=support";
    default: return {};
    }
}

void Show(ZelAboutScreen& aboutScreen, juce::Component& button, bool fromKeys)
{
    // A menu takes its scale from its target component; the area puts it
    // back at the mouse.
    auto options = juce::PopupMenu::Options().withTargetComponent(&button);
    if (!fromKeys)
        options =
            options.withTargetScreenArea(juce::Rectangle<int>(1, 1).withPosition(juce::Desktop::getMousePosition()));
    juce::Component::SafePointer<ZelAboutScreen> screen(&aboutScreen);
    // FocusReturn is built along with the callback, before the menu opens, so it remembers the
    // control that had the focus until then.
    Build().showMenuAsync(options, [screen, focus = KeyboardAccess::FocusReturn()](int item) {
        HandleChoice(item, screen.getComponent());
        focus();
    });
}

void HandleChoice(int item, ZelAboutScreen* aboutScreen)
{
    // A dismissed menu arrives as 0 and matches neither branch.
    if (item == manual || item == support)
        BrowserLauncher::Open(AddressFor(item, LocalManual::Find()));
    else if (item == about && aboutScreen != nullptr)
        aboutScreen->Show();
}
} // namespace HelpMenu
