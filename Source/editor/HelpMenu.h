#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZelAboutScreen;

// The HELP button's menu: the user's manual and the support page on the
// vendor's site, and the about screen.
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

// The web page of a menu item; an empty URL for the others.
juce::URL AddressFor(int item);

// Opens the menu at the mouse position, at the scale `scaledLike` is shown
// at, and acts on the choice. The menu runs asynchronously: the about screen
// may be gone when it returns.
void Show(ZelAboutScreen& aboutScreen, juce::Component& scaledLike);

void HandleChoice(int item, ZelAboutScreen* aboutScreen);
} // namespace HelpMenu
