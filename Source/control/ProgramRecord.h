#pragma once

#include <cstddef>
#include <cstdint>

// The on-disk layout of one program of the default bank. The bank file is
// the 128 records back to back, so the struct must match the file byte for
// byte; it is shared by the plug-in and the bank generator. Plain data
// without any framework dependency.
namespace ZelPrograms
{
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the bank file's integers are little-endian");

// Four-character code with the first character in the most significant byte.
constexpr int32_t kRecordTag = ('K' << 24) | ('X' << 16) | ('7' << 8) | '2';

constexpr int kNumPrograms = 128;
constexpr int kEntriesPerProgram = 256;

struct ProgramEntry
{
    char id[16]; // a parameter id, zero-terminated unless all 16 bytes are used
    int32_t value;
    int32_t reserved;
};

struct ProgramRecord
{
    int32_t tag;
    int32_t reserved;
    char name[288]; // zero-terminated 8-bit text, at most 287 bytes
    ProgramEntry entries[kEntriesPerProgram];
    uint8_t reservedTail[256];
};

static_assert(sizeof(ProgramEntry) == 24, "entry layout");
static_assert(offsetof(ProgramEntry, value) == 16, "entry layout");
static_assert(offsetof(ProgramEntry, reserved) == 20, "entry layout");
static_assert(sizeof(ProgramRecord) == 6696, "record layout");
static_assert(offsetof(ProgramRecord, tag) == 0, "record layout");
static_assert(offsetof(ProgramRecord, reserved) == 4, "record layout");
static_assert(offsetof(ProgramRecord, name) == 8, "record layout");
static_assert(offsetof(ProgramRecord, entries) == 296, "record layout");
static_assert(offsetof(ProgramRecord, reservedTail) == 6440, "record layout");

constexpr size_t kBankFileSize = sizeof(ProgramRecord) * kNumPrograms; // 857088
constexpr const char* kBankFileName = "KX7II_DefaultBank.KX7Bank";
} // namespace ZelPrograms
