#pragma once

#include "control/ProgramRecord.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// How fuzz bytes become a reader's input. The whole-processor target and the
// narrow target of a reader share the encoding, so either one's corpus runs
// through the other.
namespace ZelFuzz
{
// Ends the run on a broken promise; libFuzzer keeps the input that did it.
[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "zel fuzz check failed: %s\n", what);
    std::abort();
}

// A host state block. The first byte chooses the framing: the rest as it is,
// framed with its true length, or framed with a length field taken from the
// rest's first four bytes. Empty input gives an empty block.
inline juce::MemoryBlock StateBlock(const uint8_t* data, size_t size)
{
    juce::MemoryBlock block;
    if (size == 0)
        return block;
    const int mode = data[0] % 3;
    ++data;
    --size;

    if (mode == 0)
    {
        block.append(data, size);
        return block;
    }
    juce::MemoryOutputStream out(block, false);
    out.writeInt(0x21324356);
    int length = static_cast<int>(size);
    if (mode == 2 && size >= 4)
    {
        std::memcpy(&length, data, 4);
        data += 4;
        size -= 4;
    }
    out.writeInt(length);
    out.write(data, size);
    out.writeByte(0);
    return block;
}

// A bank is accepted only at its exact size with the tag in front, so the
// input is placed behind the tag of a zeroed full-size bank, from the first
// record's name on. `bank` is resized to the bank size if needed and may be
// reused across inputs. Returns how many records the input reaches, from
// record 0.
inline int PlaceInBank(const uint8_t* data, size_t size, std::vector<char>& bank)
{
    using namespace ZelPrograms;
    constexpr size_t kFirstName = offsetof(ProgramRecord, name);
    bank.assign(kBankFileSize, 0);
    std::memcpy(bank.data(), &kRecordTag, sizeof(kRecordTag));
    size = std::min(size, kBankFileSize - kFirstName);
    if (size > 0)
        std::memcpy(bank.data() + kFirstName, data, size);
    return std::min(static_cast<int>((kFirstName + size) / sizeof(ProgramRecord)) + 1, kNumPrograms);
}
} // namespace ZelFuzz
