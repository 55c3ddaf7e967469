#include "UserDataXml.h"

#include "Latin1Text.h"
#include "BoundedFile.h"
#include "XmlPreScan.h"

#include <climits>
#include <string>
#include <string_view>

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
    // Worked on as UTF-8 bytes: "<?" and "?>" are ASCII, so byte offsets
    // find them as character offsets would, and every search starts where
    // the last one ended.
    const auto trimmed = text.trimStart();
    const std::string_view bytes(trimmed.toRawUTF8(), trimmed.getNumBytesAsUTF8());
    size_t from = 0;
    if (bytes.substr(0, 5) == "<?xml")
    {
        const auto end = bytes.find("?>");
        if (end == std::string_view::npos)
            return nullptr;
        from = end + 2;
    }

    const size_t declarationEnd = from;
    std::string cleaned;
    cleaned.reserve(bytes.size());
    cleaned.append(bytes.substr(0, from));
    for (;;)
    {
        const auto open = bytes.find("<?", from);
        if (open == std::string_view::npos)
            break;
        const auto close = bytes.find("?>", open + 2);
        if (close == std::string_view::npos)
            return nullptr;
        cleaned.append(bytes.substr(from, open - from));
        from = close + 2;
    }
    cleaned.append(bytes.substr(from));
    // Taking one out can join what stood around it into another ("<<?a?>?b"
    // leaves "<?b"), which the parser would loop on; no well-formed text
    // does that.
    if (cleaned.find("<?", declarationEnd) != std::string::npos)
        return nullptr;

    const auto document = juce::String::fromUTF8(cleaned.data(), static_cast<int>(cleaned.size()));
    if (MayReadPastItsEnd(document) || !XmlPreScan::ParserCanTake(document))
        return nullptr;
    return juce::parseXML(document);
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
    if (!BoundedFile::Read(file, kMaxDocumentBytes, data))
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
    // Room for the whole text up front: appending then never reallocates,
    // so a long number costs its length, not its length squared.
    juce::String bounded;
    bounded.preallocateBytes(text.getNumBytesAsUTF8() + 8);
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
            if (count > kLongestExponent)
                bounded << "9999";
            else
                bounded << "0" << juce::String(digits, p);
            beforePrevious = previous;
            previous = '0';
            continue;
        }
        beforePrevious = previous;
        previous = p.getAndAdvance();
        bounded += previous;
    }
    return bounded.getDoubleValue();
}

double DoubleAttribute(const juce::XmlElement& element, const char* attributeName)
{
    return ParseDouble(element.getStringAttribute(attributeName));
}
} // namespace UserDataXml
