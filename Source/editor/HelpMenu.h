#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZelAboutScreen;

// The HELP button's menu: the user's manual, its troubleshooting section
// (both read from the local copy where one is installed, else from the
// vendor's site), and the about screen.
namespace HelpMenu
{
enum Item
{
    dismissed = 0,
    manual = 1,
    support = 2,
    about = 3
};

juce::PopupMenu Build();

// The address a menu item opens, for the local manual's entry page given
// (File() when there is none); an empty string for the others.
juce::String AddressFor(int item, const juce::File& localManual);

// Opens the menu at the scale `button` is shown at, at the mouse position,
// or below the button when it was pressed from the keys, and acts on the
// choice. The menu runs asynchronously: the about screen may be gone when it
// returns.
void Show(ZelAboutScreen& aboutScreen, juce::Component& button, bool fromKeys);

void HandleChoice(int item, ZelAboutScreen* aboutScreen);
} // namespace HelpMenu
