#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <memory>

// The settings and MIDI map files share one shape: a root element with any
// number of children of one kind, each carrying integers as attributes.
namespace UserDataXml
{
// The most bytes of a document read from outside: a host state or a user
// file here is a few kilobytes, so anything larger is treated as damaged.
constexpr size_t kMaxDocumentBytes = 1 << 20;

// Parses XML text from outside the plug-in (a user file, a host's state).
// Texts the parser cannot take in bounded stack and time (XmlPreScan) are
// refused.
// Processing instructions after the XML declaration are taken out first:
// the framework's parser skips them anyway, but loops forever on one that
// is followed by text instead of a tag. Texts on which the parser would
// read past the end of a text (one ending inside a character reference,
// entities that expand to markup) are refused. Returns null for malformed
// text.
std::unique_ptr<juce::XmlElement> ParseDocument(const juce::String& text);

// Bytes from outside as text: UTF-16 with its byte-order mark, else UTF-8
// (a byte-order mark skipped) when it is well-formed, else Latin-1.
juce::String DecodeText(const void* data, size_t size);

// The text of a user file, decoded as above. A missing or unreadable file,
// or one that is not a regular file or is larger than kMaxDocumentBytes,
// gives empty text.
juce::String LoadText(const juce::File& file);

// Parses `text` and calls `visit` for each child of the document element
// whose name is `childName`, in document order. Element names are compared
// ignoring case. Empty or malformed text, or a root with another name,
// visits nothing.
void ForEachChild(const juce::String& text, const char* rootName, const char* childName,
                  const std::function<void(const juce::XmlElement&)>& visit);

// Reads an integer as C's atoi does: leading white space, an optional sign,
// decimal digits; anything else ends the number, and text without a leading
// number (or a missing attribute) gives 0. Values beyond the int range are
// held at its ends instead of overflowing.
int ParseInt(const juce::String& text);
int IntAttribute(const juce::XmlElement& element, const char* attributeName);

// Reads a decimal number as the framework's text-to-double does, except
// that an exponent beyond any double's range reads as that range's end
// (infinity or zero) instead of overflowing the int the framework adds its
// digits up in ("1e2147483648" came in a host state).
double ParseDouble(const juce::String& text);
double DoubleAttribute(const juce::XmlElement& element, const char* attributeName);
} // namespace UserDataXml
