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

// Well-formed UTF-8 only: no overlong forms, surrogates or values beyond
// U+10FFFF. The framework's own check lets those through, and its string
// functions then measure and copy such text differently: it changes, loses
// characters and is read or written past its buffer.
inline bool IsWellFormedUtf8(const char* text, size_t length)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length;)
    {
        const unsigned char lead = s[i];
        size_t extra = 0;
        unsigned char lo = 0x80, hi = 0xBF; // range of the first continuation byte
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            extra = 2;
            lo = lead == 0xE0 ? 0xA0 : 0x80;
            hi = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            extra = 3;
            lo = lead == 0xF0 ? 0x90 : 0x80;
            hi = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;

        if (extra > length - i - 1)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned char c = s[i + k];
            if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80)
                return false;
        }
        i += 1 + extra;
    }
    return true;
}
