#pragma once

#include <juce_core/juce_core.h>

// The framework's XML parser recurses once per open element, grows an
// attribute's value one piece at a time (quadratic in entities), and in a
// few malformed shapes rescans the rest of the text again and again. This
// walks a text the way that parser would, without recursion and within a
// fixed amount of work per character, to decide before it parses whether
// it can take the text in bounded stack and time.
namespace XmlPreScan
{
// Deepest nesting of elements taken: a few levels are all these documents
// have; a hundred is far from any stack.
constexpr int kMaxDepth = 100;
// Longest attribute value, in bytes between its quotes: a value here is a
// number or an id of a few dozen bytes.
constexpr int kMaxAttributeBytes = 4096;
// Different element and attribute names in one document: each new name
// stays in the framework's process-wide string pool (for half a minute at
// least) and makes every later insertion there dearer, for every instance.
// A document here uses about ten.
constexpr int kMaxDistinctNames = 256;

// False for a text the parser must not be given: deeper than kMaxDepth, a
// longer attribute value, more different names, a document type declaration (entity
// definitions), an entity that expands to markup, or a shape on which the
// parser would not get through in linear time. True does not mean the text
// is well-formed: the parser may still reject it. Processing instructions
// after the XML declaration must already be taken out.
bool ParserCanTake(const juce::String& text);
} // namespace XmlPreScan
