/*
 * Turns command-line text into numbers, or throws a ToolError that names the value and quotes the
 * text. Both readers rule out bad beginnings first, let the C library convert, and then accept the
 * result only if the conversion used up the whole text.
 */
#include "Numbers.h"

#include "ToolError.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zelrender
{
namespace
{
[[noreturn]] void Fail(const juce::String& text, const juce::String& what, const char* expected)
{
    throw ToolError((what + ": \"" + text + "\" is not " + expected).toStdString());
}

bool StartsCleanly(const std::string& s)
{
    return !s.empty() && !std::isspace(static_cast<unsigned char>(s.front()));
}
} // namespace

int64_t ParseInteger(const juce::String& text, const juce::String& what)
{
    const std::string s = text.toStdString();
    // strtoll skips leading blanks, so " 5" would pass without this test, and an empty text would
    // read as 0.
    if (!StartsCleanly(s))
        Fail(text, what, "an integer");
    char* end = nullptr;
    // The library sets errno on failure but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(s.c_str(), &end, 10);
    // "12x" stops at the x, and a lone "-" converts nothing and leaves end at the start.
    if (*end != '\0' || errno == ERANGE)
        Fail(text, what, "an integer");
    return value;
}

double ParseNumber(const juce::String& text, const juce::String& what)
{
    const std::string s = text.toStdString();
    // Decimal only: strtod would also take "0x10" and "infinity".
    if (!StartsCleanly(s) || s.find_first_not_of("0123456789.eE+-") != std::string::npos)
        Fail(text, what, "a number");
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(s.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value))
        Fail(text, what, "a number");
    return value;
}

juce::StringArray SplitFields(const juce::String& text, const char* separator)
{
    juce::StringArray fields;
    // Each character of separator splits on its own. An empty text gives no fields at all, not one
    // empty field.
    fields.addTokens(text, separator, {});
    return fields;
}
} // namespace zelrender
