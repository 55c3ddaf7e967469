#pragma once

#include <string>

// Whether the app can open a window. The framework's X11 code dereferences
// a display it failed to open, so without one the app died from a
// segmentation fault and said nothing.
namespace DisplayCheck
{
// An empty text when the X display named by DISPLAY opens; otherwise why not.
std::string Problem();
} // namespace DisplayCheck
