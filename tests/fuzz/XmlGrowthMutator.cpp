// Mutations that grow an XML input the way attacks on its parser do: deep
// nesting, long numbers, long and entity-heavy attributes, many names,
// processing instructions and unterminated constructs, repeated up to the
// size limit. Byte-level mutation alone almost never builds such runs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace
{
const char* const kPieces[] = {"<a>",     "</a>", "<a b=\"1\">", "0123456789", "&amp;", "&#x41;",       "&a", "<?p?>",
                               " x=\"\"", "<!--", "<![CDATA[",   "</",         "1e9",   "\xef\xbb\xbf", " "};
} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 4 != 0 || size >= maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);

    const char* piece = kPieces[random() % (sizeof(kPieces) / sizeof(kPieces[0]))];
    const size_t length = std::strlen(piece);
    // Repeats spread over every scale: as often a few as hundreds of thousands.
    size_t repeats = size_t{1} << (random() % 18);
    repeats = 1 + random() % repeats;
    if (repeats * length > maxSize - size)
        repeats = (maxSize - size) / length;
    if (repeats == 0)
        return LLVMFuzzerMutate(data, size, maxSize);

    const size_t at = size == 0 ? 0 : random() % (size + 1);
    const size_t grown = repeats * length;
    std::memmove(data + at + grown, data + at, size - at);
    for (size_t i = 0; i < repeats; ++i)
        std::memcpy(data + at + i * length, piece, length);
    return size + grown;
}
