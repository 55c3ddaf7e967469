#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// 8-bit texts in the constant tables and in program records are Latin-1:
// every byte is the code point of the same number.
inline juce::String Latin1ToString(const char* text, size_t maxBytes = static_cast<size_t>(-1))
{
    juce::String result;
    for (size_t i = 0; i < maxBytes && text[i] != 0; ++i)
        result += static_cast<juce::juce_wchar>(static_cast<unsigned char>(text[i]));
    return result;
}
