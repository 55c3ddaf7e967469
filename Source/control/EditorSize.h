#pragma once

// The size the user picks for the editor, in percent of its layout size. It
// multiplies the scale the host gives. A default comes from the settings
// file ("glb_esz"); the pick is kept in the host's state.
namespace EditorSize
{
constexpr int kDefault = 100;
constexpr int kLargest = 200;
constexpr int kChoices[] = {100, 125, 150, 175, 200};

// The settings file and the state may give any whole percent in this range;
// anything else is ignored.
constexpr bool IsValid(int percent)
{
    return percent >= kDefault && percent <= kLargest;
}
} // namespace EditorSize
