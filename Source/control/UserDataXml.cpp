#include "UserDataXml.h"

#include "../Latin1Text.h"

#include <climits>

namespace UserDataXml
{
namespace
{
// The framework's parser steps over the character that ends a hexadecimal
// character reference, ';' or not. Where a text it parses ends inside one
// ("&#x4"), that is the terminator, and it reads on beyond the text. Besides
// the document it parses the expansion of an entity that starts with '<':
// one declared in a DTD, or an unknown one, which expands to its own name
// ("&<B>&#x4;"). None of that belongs in these documents, and '&' before '<'
// is never well-formed outside comments and CDATA.
bool MayReadPastItsEnd(const juce::String& text)
{
    return text.trimCharactersAtEnd("0123456789abcdefABCDEF").endsWithIgnoreCase("&#x") || text.contains("&<")
           || text.containsIgnoreCase("<!ENTITY");
}
} // namespace

std::unique_ptr<juce::XmlElement> ParseDocument(const juce::String& text)
{
    const auto trimmed = text.trimStart();
    int from = 0;
    if (trimmed.startsWith("<?xml"))
    {
        from = trimmed.indexOf("?>");
        if (from < 0)
            return nullptr;
        from += 2;
    }

    const int declarationEnd = from;
    juce::String cleaned = trimmed.substring(0, from);
    for (;;)
    {
        const int open = trimmed.indexOf(from, "<?");
        if (open < 0)
            break;
        const int close = trimmed.indexOf(open + 2, "?>");
        if (close < 0)
            return nullptr;
        cleaned += trimmed.substring(from, open);
        from = close + 2;
    }
    cleaned += trimmed.substring(from);
    // Taking one out can join what stood around it into another ("<<?a?>?b"
    // leaves "<?b"), which the parser would loop on; no well-formed text
    // does that.
    if (cleaned.indexOf(declarationEnd, "<?") >= 0)
        return nullptr;
    if (MayReadPastItsEnd(cleaned))
        return nullptr;
    return juce::parseXML(cleaned);
}

juce::String DecodeText(const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    if (size >= 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian(bytes)
            || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian(bytes)))
    {
        // The framework's decoder, on a copy that ends in zero bytes: it
        // reads beyond the data at its end.
        juce::MemoryBlock copy(data, size);
        copy.append("\0", 2);
        return juce::String::createStringFromData(copy.getData(), static_cast<int>(size));
    }
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark(bytes))
    {
        bytes += 3;
        size -= 3;
    }
    if (IsWellFormedUtf8(bytes, size))
        return juce::String::fromUTF8(bytes, static_cast<int>(size));
    return Latin1ToString(bytes, size);
}

juce::String LoadText(const juce::File& file)
{
    // Decoded here, never handed to the framework's file parser: that one
    // reads past its buffer on bytes that are not valid UTF-8.
    juce::MemoryBlock data;
    if (!file.existsAsFile() || !file.loadFileAsData(data))
        return {};
    return DecodeText(data.getData(), data.getSize());
}

void ForEachChild(const juce::String& text, const char* rootName, const char* childName,
                  const std::function<void(const juce::XmlElement&)>& visit)
{
    const auto root = ParseDocument(text);
    if (root == nullptr || !root->getTagName().equalsIgnoreCase(rootName))
        return;
    for (const auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase(childName))
            visit(*child);
}

int ParseInt(const juce::String& text)
{
    auto p = text.getCharPointer();
    // The white space atoi skips: space, \t, \n, \v, \f, \r.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (magnitude <= INT_MAX + 1LL)
            magnitude = magnitude * 10 + (*p - '0');

    const long long result = negative ? -magnitude : magnitude;
    return static_cast<int>(juce::jlimit<long long>(INT_MIN, INT_MAX, result));
}

int IntAttribute(const juce::XmlElement& element, const char* attributeName)
{
    return ParseInt(element.getStringAttribute(attributeName));
}

double ParseDouble(const juce::String& text)
{
    // An exponent of five digits or more (leading zeros aside) is out of
    // every double's range either way; four nines give the same infinity or
    // zero without the overflow. Digit runs elsewhere are left alone: the
    // reader stops at the number's end.
    constexpr int kLongestExponent = 4;
    juce::String bounded;
    auto p = text.getCharPointer();
    juce::juce_wchar previous = 0, beforePrevious = 0;
    while (!p.isEmpty())
    {
        const bool exponentStart =
            previous == 'e' || previous == 'E'
            || ((previous == '+' || previous == '-') && (beforePrevious == 'e' || beforePrevious == 'E'));
        if (exponentStart && p.isDigit())
        {
            while (*p == '0')
                ++p;
            auto digits = p;
            int count = 0;
            while (p.isDigit())
            {
                ++p;
                ++count;
            }
            bounded += count > kLongestExponent ? juce::String("9999") : "0" + juce::String(digits, p);
            beforePrevious = previous;
            previous = '0';
            continue;
        }
        beforePrevious = previous;
        previous = p.getAndAdvance();
        bounded += juce::String::charToString(previous);
    }
    return bounded.getDoubleValue();
}

double DoubleAttribute(const juce::XmlElement& element, const char* attributeName)
{
    return ParseDouble(element.getStringAttribute(attributeName));
}
} // namespace UserDataXml
