#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tells the window system the size a host should give the editor's window,
// as the base size among the window's size hints. An LV2 host embedding the
// X11 window in GTK takes that as the window's natural size, and without it
// the size the window first had: smaller than any larger pick, which then
// reads as a natural size below the minimum the host was asked for.
namespace NaturalSizeHint
{
// `size` is in the peer's logical pixels. Nothing happens away from X11.
void Set(juce::ComponentPeer& peer, juce::Rectangle<int> size);
} // namespace NaturalSizeHint
