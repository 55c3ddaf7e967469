#pragma once

#include "params/ParamValues.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// Which controller drives each parameter, and over which part of the
// controller's travel.
struct MidiMapEntry
{
    int32_t cc = -1;                           // a value outside the controller range never matches
    int32_t channel = 0;                       // 0: any channel; 1..16: only that one
    int32_t min = 0;                           // controller value giving the bottom of the range
    int32_t max = NALU52param::kContinuousMax; // controller value giving the top; min > max inverts
};

class MidiMap
{
public:
    static constexpr const char* kFileName = "MidiMap.xml";

    // The table's default controllers on any channel, full travel.
    MidiMap();

    // Replaces, entry by entry, the entries the file names; an attribute
    // missing from an element counts as 0.
    void Read(const juce::File& file);
    // The same from the file's text.
    void ReadText(const juce::String& text);

    const MidiMapEntry& operator[](int index) const { return entries[static_cast<size_t>(index)]; }
    MidiMapEntry& operator[](int index) { return entries[static_cast<size_t>(index)]; }

    // The integer 0..kContinuousMax for controller value x. Returns
    // false when the entry's range is empty (min == max): such an entry
    // ends the handling of the message.
    static bool MapValue(const MidiMapEntry& entry, int x, int& out);

private:
    std::array<MidiMapEntry, NALU52param::kNumParams> entries;
};
