/*
 * Holds one controller entry per parameter, filled from the built-in table and then overlaid by
 * the elements of the user's XML text. MapValue turns an incoming controller value into a
 * parameter integer using such an entry.
 */
#include "MidiMap.h"

#include "UserDataXml.h"

#include <cmath>
#include <cstdlib>

using namespace NALU52param;

MidiMap::MidiMap()
{
    for (int i = 0; i < kNumParams; ++i)
        entries[static_cast<size_t>(i)].cc = FxParams[i].midiCC;
}

void MidiMap::Read(const juce::File& file)
{
    ReadText(UserDataXml::LoadText(file));
}

void MidiMap::ReadText(const juce::String& text)
{
    UserDataXml::ForEachChild(text, "KX7MIDIMAP", "PARAM", [this](const juce::XmlElement& e) {
        const int index = FindParamIndex(e.getStringAttribute("ID").toRawUTF8());
        if (index < 0)
            return;
        // All four fields are overwritten, so an element giving just ID and CC ends with Min and
        // Max both 0, the empty range that MapValue refuses.
        auto& entry = entries[static_cast<size_t>(index)];
        entry.cc = UserDataXml::IntAttribute(e, "CC");
        entry.channel = UserDataXml::IntAttribute(e, "Channel");
        entry.min = UserDataXml::IntAttribute(e, "Min");
        entry.max = UserDataXml::IntAttribute(e, "Max");
    });
}

bool MidiMap::MapValue(const MidiMapEntry& entry, int x, int& out)
{
    // 64-bit: the file may hold any int, and their difference must not overflow.
    const long long range = static_cast<long long>(entry.max) - entry.min;
    if (range == 0)
        return false;
    // Inverted entries are scaled upwards from their smaller end and mirrored at the end: with min
    // 100 and max 20, x = 20 gives v = 0 and so kContinuousMax.
    const long long lo = range > 0 ? entry.min : entry.max;
    const auto top = static_cast<float>(kContinuousMax);
    const float scale = top / static_cast<float>(std::llabs(range)) + 1e-8f;
    const float scaled = static_cast<float>(x - lo) * scale;
    // Limited before the conversion so that no float reaches int out of range.
    const int v = static_cast<int>(juce::jlimit(0.0f, top, std::trunc(scaled)));
    out = range < 0 ? kContinuousMax - v : v;
    return true;
}
