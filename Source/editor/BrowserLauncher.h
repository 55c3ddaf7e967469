#pragma once

#include <juce_core/juce_core.h>

// Hands an address to the desktop's browser launcher and forgets it. A
// launcher that cannot be started is not reported.
namespace BrowserLauncher
{
void Open(const juce::String& address);
} // namespace BrowserLauncher
