#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Texts an attacker would put in a host state or a user file: each grows
// with n the way that once cost the plug-in its stack, its memory or
// quadratic time. Shared by the tests, which hold each to its bound, and
// the benchmark, which times them.
namespace HostileInputs
{
inline std::string Repeat(const std::string& piece, int n)
{
    std::string s;
    s.reserve(piece.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

struct Shape
{
    const char* name;
    // The text for a document whose root is `root` and whose entries are
    // `child` elements, grown by n.
    std::string (*make)(const std::string& root, const std::string& child, int n);
    // Whether a document of this shape is still one when it is large: the
    // parser takes out processing instructions, and ends every open element
    // at a close tag without its '>'.
    bool stillADocument = false;
};

inline const Shape kShapes[] = {
    {"nesting n deep",
     [](const std::string& root, const std::string&, int n) {
         return "<" + root + ">" + Repeat("<a>", n) + Repeat("</a>", n) + "</" + root + ">";
     }},
    {"n opened elements never closed",
     [](const std::string& root, const std::string&, int n) { return "<" + root + ">" + Repeat("<a>", n); }},
    {"a number of n digits",
     [](const std::string& root, const std::string& child, int n) {
         return "<" + root + "><" + child + " ID=\"veq_vol\" ValueFloat=\"0." + Repeat("1", n) + "\" Value=\""
                + Repeat("7", n) + "\"/></" + root + ">";
     }},
    {"n entities in one attribute",
     [](const std::string& root, const std::string& child, int n) {
         return "<" + root + "><" + child + " ID=\"" + Repeat("&amp;", n) + "\"/></" + root + ">";
     }},
    {"n processing instructions",
     [](const std::string& root, const std::string&, int n) {
         return "<" + root + ">" + Repeat("<?p?>", n) + "</" + root + ">";
     },
     true},
    {"n distinct attribute names",
     [](const std::string& root, const std::string& child, int n) {
         std::string s = "<" + root + "><" + child;
         for (int i = 0; i < n; ++i)
             s += " a" + std::to_string(i) + "=\"\"";
         return s + "/></" + root + ">";
     }},
    {"n entities without an end",
     [](const std::string& root, const std::string&, int n) { return "<" + root + ">" + Repeat("&a", n); }},
    {"a comment without an end, 99 deep",
     [](const std::string& root, const std::string&, int n) {
         return "<" + root + ">" + Repeat("<a>", 99) + "<!--" + Repeat("x", n);
     }},
    {"a text of n bytes with one that is not UTF-8", // read as Latin-1 then
     [](const std::string& root, const std::string&, int n) {
         return "<" + root + "><!--" + Repeat("x", n) + "\xff--></" + root + ">";
     },
     true},
    {"a close tag without an end, 99 deep",
     [](const std::string& root, const std::string&, int n) {
         return "<" + root + ">" + Repeat("<a>", 99) + "</a" + Repeat(" ", n);
     },
     true},
};

// A host state block around `text`, framed as the plug-in writes its own:
// magic, length, the text and a zero byte.
inline juce::MemoryBlock StateBlock(const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    out.writeInt(static_cast<int>(text.size()));
    out.write(text.data(), text.size());
    out.writeByte(0);
    out.flush();
    return block;
}

// The shape grown to at most `bytes`: the largest n that fits, found by
// halving, since a piece's size may grow with n (names with more digits).
inline std::string Grown(const Shape& shape, const std::string& root, const std::string& child, size_t bytes)
{
    int lo = 1, hi = static_cast<int>(bytes);
    while (lo < hi)
    {
        const int mid = lo + (hi - lo + 1) / 2;
        if (shape.make(root, child, mid).size() <= bytes)
            lo = mid;
        else
            hi = mid - 1;
    }
    return shape.make(root, child, lo);
}
} // namespace HostileInputs
