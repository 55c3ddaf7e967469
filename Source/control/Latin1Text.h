#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

// 8-bit texts in the constant tables and in program records are Latin-1:
// every byte is the code point of the same number.
// Encoded to UTF-8 first and made a string once: appending a character at a
// time would copy the whole string at every step, and a user file of this
// encoding can be a megabyte long.
inline juce::String Latin1ToString(const char* text, size_t maxBytes = static_cast<size_t>(-1))
{
    std::string utf8;
    for (size_t i = 0; i < maxBytes && text[i] != 0; ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            utf8 += static_cast<char>(c);
        else
        {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));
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
