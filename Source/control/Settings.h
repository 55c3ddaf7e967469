#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The global settings from "Settings.xml": fixed for the life of a
// processor, not part of its state or of programs.
struct Settings
{
    static constexpr const char* kFileName = "Settings.xml";

    int32_t receiveProgramChange = 0; // "glb_rpc": not 0 lets MIDI program changes select programs
    int32_t sustainPedalMode = 0;     // "glb_c64": 0 toggle, 1 momentary, other values ignore the pedal
    int32_t outputLevel = 2;          // "glb_olv": level step in front of the rotary model, 0..4
    int32_t editWindowOnTop = 0;      // "glb_ewt": not 0 keeps the effect edit window on top
    int32_t editorSize = 100;         // "glb_esz": the editor's size in percent (100 to 200) until the user picks one

    // The steps the level table has; a value beyond them is held at its end,
    // so that no typo in the file can drive the output far past full scale.
    static constexpr int32_t kMinOutputLevel = 0;
    static constexpr int32_t kMaxOutputLevel = 4;

    // Each step of outputLevel is a factor 2^0.25 (about 1.5 dB); step 2 is unity.
    float OutputLevelGain() const;

    // The defaults, replaced by every recognised setting the file holds.
    static Settings Read(const juce::File& file);
    // The same from the file's text.
    static Settings FromText(const juce::String& text);
};
