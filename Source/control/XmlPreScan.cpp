/*
 * Decides whether an XML text may be handed to the parser, by walking it without building
 * anything. ParserCanTake makes a Walk for one text and runs it once: Run passes the prolog and
 * the root's start tag, then takes one child step after another, with a depth number standing in
 * for nested calls. The steps share one read position, a work counter and two flags. outOfData
 * means the text has ended, which is no objection in itself; refused means the parser must not see
 * the text, and callers have to test it before they trust a step's result.
 */
#include "XmlPreScan.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace XmlPreScan
{
namespace
{
using Char = juce::juce_wchar;
using Pointer = juce::String::CharPointerType;

// The parser's own test of a name character.
bool IsIdentifierChar(Char c)
{
    // One bit per character below 160: c >> 5 picks the word, c & 31 the bit in it. 'A' is 65, so
    // it is looked up in word 2, bit 1.
    static const uint32_t legalChars[] = {0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0};
    if (static_cast<uint32_t>(c) < 160u)
        return (legalChars[c >> 5] & (1u << (c & 31))) != 0;
    return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Compares exactly, case included. A text that ends inside the pattern compares unequal, so
// callers need no length check first.
bool StartsWith(Pointer p, const char* ascii)
{
    return juce::CharacterFunctions::compareUpTo(p, juce::CharPointer_ASCII(ascii),
                                                 static_cast<int>(std::strlen(ascii)))
           == 0;
}

// Follows the parser step by step: the same positions, the same decisions,
// with the recursion replaced by a depth count and the values not kept.
// Every step is counted; a walk that needs more than a fixed number of steps
// per character is one on which the parser would take quadratic time.
class Walk
{
public:
    // The budget grows linearly with the text: 84 characters give (84 + 16) * 116 = 11600 steps.
    // The 16 added to the length leaves very short texts some room.
    explicit Walk(const juce::String& text)
        : input(text.getCharPointer()),
          budget((static_cast<int64_t>(text.length()) + 16) * (kMaxDepth + 16))
    {
    }

    // True also covers texts that the parser itself gives up on, such as one without a root
    // element; false is kept for those it must not be given.
    bool Run()
    {
        if (input.isEmpty())
            return true;
        SkipNextWhiteSpace();
        if (StartsWith(input, "<?xml"))
        {
            const int end = Find("?>");
            if (end < 0)
                return true; // the parser gives up: nothing is parsed
            // Find counts characters, and += on the pointer moves by characters too, so the two
            // agree when the text holds multi-byte characters.
            input += end + 2;
            SkipNextWhiteSpace();
        }
        if (StartsWith(input, "<!DOCTYPE"))
            return false;

        auto start = ReadElementStart();
        // Has to come before the test of start: a refusal also comes back as Start::none, which
        // would pass as true below.
        if (refused)
            return false;
        if (start != Start::open)
            return true;
        // The root counts as depth 1, so a hundredth nested level is still taken and the next one
        // is refused.
        for (int depth = 1; depth > 0;)
        {
            // A step can succeed without moving. With "<?a?>b" the white space skip reaches b, but
            // the text run starts over at the '<' and stops there at once.
            const auto before = input.getAddress();
            switch (ReadChildStep())
            {
            case Step::end: --depth; break;
            case Step::openChild:
                if (++depth > kMaxDepth)
                    return false;
                break;
            case Step::carryOn:
                // The parser would loop here for good.
                if (input.getAddress() == before)
                    return false;
                break;
            }
            // Tested before the loop condition: a refusing step returns Step::end, which at depth
            // 1 would otherwise finish the loop and accept the text.
            if (refused || work > budget)
                return false;
        }
        return true;
    }

private:
    enum class Start
    {
        none,  // no element: the caller stops
        empty, // an element without children (or one cut short by an error)
        open   // an element whose children follow
    };
    enum class Step
    {
        carryOn,
        openChild,
        end
    };

    // At the terminator the position is put back, so repeated calls stay on it instead of running
    // past the text.
    Char ReadNextChar()
    {
        ++work;
        const auto c = input.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            --input;
        }
        return c;
    }

    // The parser's indexOf from the current position, counted.
    int Find(const char* pattern)
    {
        // Searches with a copy, so input stays put whether or not the pattern is found. The result
        // is an offset in characters, or -1.
        auto p = input;
        for (int i = 0; !p.isEmpty(); ++i, ++p)
        {
            ++work;
            if (StartsWith(p, pattern))
                return i;
        }
        return -1;
    }

    // Steps over an opening of `open` characters and on past `close`;
    // without a `close` the text has run out.
    bool SkipPast(int open, const char* close)
    {
        // The search starts after the whole opening, so the dashes of "<!-->" do not count as its
        // close. On failure input stays just behind the opening, and callers go by outOfData.
        input += open;
        const int at = Find(close);
        if (at < 0)
        {
            outOfData = true;
            return false;
        }
        input += at + static_cast<int>(std::strlen(close));
        return true;
    }

    // Gives back p itself when no name character stands there, which is how callers recognise a
    // missing name.
    Pointer FindEndOfToken(Pointer p)
    {
        while (IsIdentifierChar(*p))
        {
            ++work;
            ++p;
        }
        return p;
    }

    void SkipNextWhiteSpace()
    {
        for (;;)
        {
            while (input.isWhitespace())
            {
                ++work;
                ++input;
            }
            if (input.isEmpty())
            {
                outOfData = true;
                break;
            }
            // The tests run left to right and stop at the first mismatch, so a text ending in "<!"
            // is not read beyond its terminator.
            if (*input == '<' && input[1] == '!' && input[2] == '-' && input[3] == '-')
            {
                if (SkipPast(4, "-->"))
                    continue;
                break;
            }
            if (*input == '<' && input[1] == '?')
            {
                if (SkipPast(2, "?>"))
                    continue;
                break;
            }
            break;
        }
    }

    // Returns true when the text the entity gives starts with '<' and is
    // longer than that: the parser would parse it as markup of its own.
    bool ReadEntity()
    {
        // Steps over the '&'. The named forms below are matched ignoring case, so "&AMP;" counts
        // as well.
        ++input;
        if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("amp;"), 4) == 0)
            input += 4;
        else if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("quot;"), 5) == 0
                 || input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("apos;"), 5) == 0)
            input += 5;
        else if (input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("lt;"), 3) == 0
                 || input.compareIgnoreCaseUpTo(juce::CharPointer_ASCII("gt;"), 3) == 0)
            input += 3;
        else if (*input == '#')
        {
            ++input;
            if (*input == 'x' || *input == 'X')
            {
                ++input;
                int numChars = 0;
                while (input[0] != ';')
                {
                    ++work;
                    // Eight hex digits are taken; a ninth, or a character that is no hex digit,
                    // ends the reference just as ';' does and is stepped over below.
                    if (juce::CharacterFunctions::getHexDigitValue(input[0]) < 0 || ++numChars > 8)
                        break;
                    ++input;
                }
                // The parser steps over whatever ends the reference; at the
                // end of the text that is the terminator.
                if (input.isEmpty())
                {
                    refused = true;
                    return false;
                }
                ++input;
            }
            else if (input[0] >= '0' && input[0] <= '9')
            {
                for (int numChars = 0;;)
                {
                    ++work;
                    const auto c = input[0];
                    // Leaves input on the terminator, where the caller's loop finds the end; the
                    // step after the loop would go past it.
                    if (c == 0)
                        return false;
                    if (c == ';' || ++numChars > 12)
                        break;
                    ++input;
                }
                ++input;
            }
        }
        else
        {
            // Noted before input moves on: for "&<b>;" the character behind the '&' is '<', so the
            // result is true.
            const bool markup = *input == '<';
            const int semicolon = Find(";");
            if (semicolon < 0)
                outOfData = true;
            else
            {
                input += semicolon + 1;
                return markup;
            }
        }
        return false;
    }

    void ReadQuotedString()
    {
        const auto quote = ReadNextChar();
        const auto* start = input.getAddress();
        bool closed = false;
        while (!outOfData && !closed)
        {
            const auto c = ReadNextChar();
            if (c == quote)
            {
                closed = true;
                break;
            }
            --input;
            if (c == '&')
            {
                // The result is not needed, as only a text run refuses markup. The search for an
                // unknown entity's ';' does not stop at a quote, so the value may go on beyond
                // one.
                ReadEntity();
                if (refused)
                    return;
                continue;
            }
            for (;;)
            {
                ++work;
                const auto character = *input;
                if (character == quote)
                {
                    ++input;
                    closed = true;
                    break;
                }
                if (character == '&')
                    break;
                if (character == 0)
                {
                    outOfData = true;
                    break;
                }
                ++input;
            }
        }
        // The value's bytes, without the closing quote.
        if (input.getAddress() - start - (closed ? 1 : 0) > kMaxAttributeBytes)
            refused = true;
    }

    // Notes the name from `start` to `end`; false once there are too many.
    bool CountName(Pointer start, Pointer end)
    {
        // The views point into the text itself, which must outlive the walk. Element and attribute
        // names share the set, and a repeated name counts once.
        names.emplace(start.getAddress(), static_cast<size_t>(end.getAddress() - start.getAddress()));
        if (names.size() > static_cast<size_t>(kMaxDistinctNames))
            refused = true;
        return !refused;
    }

    Start ReadElementStart()
    {
        SkipNextWhiteSpace();
        if (outOfData || *input != '<')
            return Start::none;
        ++input;
        auto endOfToken = FindEndOfToken(input);
        // White space may stand between '<' and the name, so "< a>" opens an element a.
        if (endOfToken == input)
        {
            SkipNextWhiteSpace();
            endOfToken = FindEndOfToken(input);
            if (endOfToken == input)
                return Start::none;
        }
        if (!CountName(input, endOfToken))
            return Start::none;
        input = endOfToken;

        for (;;)
        {
            SkipNextWhiteSpace();
            const auto c = *input;
            if (c == '/' && input[1] == '>')
            {
                input += 2;
                return Start::empty;
            }
            if (c == '>')
            {
                ++input;
                return Start::open;
            }
            if (!IsIdentifierChar(c))
                return Start::empty;

            const auto nameStart = input;
            input = FindEndOfToken(input);
            const auto nameEnd = input;
            SkipNextWhiteSpace();
            if (ReadNextChar() != '=')
                return Start::empty;
            SkipNextWhiteSpace();
            if (*input != '"' && *input != '\'')
                return Start::empty;
            // Counted only once '=' and a quote have followed, so a name without a value adds
            // nothing to the set.
            if (!CountName(nameStart, nameEnd))
                return Start::none;
            ReadQuotedString();
            if (refused)
                return Start::none;
        }
    }

    Step ReadChildStep()
    {
        const auto beforeWhiteSpace = input;
        SkipNextWhiteSpace();
        if (outOfData)
            return Step::end;

        if (*input == '<')
        {
            if (input[1] == '/')
            {
                // The closing name is not compared: any "</...>" ends the innermost open element.
                // Without a '>' input stays here, and the enclosing elements end at this same
                // spot.
                const int close = Find(">");
                if (close >= 0)
                    input += close + 1;
                return Step::end;
            }
            if (input[1] == '!' && StartsWith(input + 2, "[CDATA["))
            {
                // Nine characters: "<!" and the seven of "[CDATA[".
                input += 9;
                for (;;)
                {
                    ++work;
                    const auto c = *input;
                    if (c == 0)
                    {
                        outOfData = true;
                        break;
                    }
                    if (c == ']' && input[1] == ']' && input[2] == '>')
                    {
                        input += 3;
                        break;
                    }
                    ++input;
                }
                return Step::carryOn;
            }
            switch (ReadElementStart())
            {
            case Start::none: return Step::end;
            case Start::empty: return Step::carryOn;
            case Start::open: return Step::openChild;
            }
        }

        // A run of text, from before the white space.
        input = beforeWhiteSpace;
        for (;;)
        {
            ++work;
            const auto c = *input;
            if (c == '<')
            {
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    if (SkipPast(4, "-->"))
                        continue;
                    return Step::end;
                }
                // The '<' is left unread; the next step decides whether it closes the element,
                // opens a child or starts a CDATA section.
                break;
            }
            if (c == 0)
            {
                outOfData = true;
                return Step::end;
            }
            if (c == '&')
            {
                if (ReadEntity())
                    refused = true;
                if (refused)
                    return Step::end;
                continue;
            }
            for (;; ++input)
            {
                ++work;
                const auto next = *input;
                if (next == '<' || next == '&')
                    break;
                if (next == 0)
                {
                    outOfData = true;
                    return Step::end;
                }
            }
            // One run can be costly by itself: in "&a&a&a..." without a ';' each entity searches
            // the rest of the text. Run sees the same overrun and refuses.
            if (work > budget)
                return Step::end;
        }
        return Step::carryOn;
    }

    Pointer input;
    const int64_t budget;
    int64_t work = 0;
    std::unordered_set<std::string_view> names;
    // Once set it stays set, so the following child steps return Step::end at once and Run unwinds
    // the open elements.
    bool outOfData = false;
    bool refused = false;
};
} // namespace

bool ParserCanTake(const juce::String& text)
{
    return Walk(text).Run();
}
} // namespace XmlPreScan
