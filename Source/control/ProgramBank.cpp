#include "ProgramBank.h"

#include "Latin1Text.h"
#include "params/ParamTables.h"
#include "BoundedFile.h"
#include "FactoryBank.h"

#include <cstring>

using namespace ZelPrograms;

ProgramBank::ProgramBank() : records(kNumPrograms)
{
    std::memcpy(records.data(), kFactoryBank, kBankFileSize);
}

bool ProgramBank::Load(const juce::File& file)
{
    if (!file.exists())
        return false;
    const bool accepted = Accept(file);
    userBankDamaged = !accepted;
    return accepted;
}

bool ProgramBank::Accept(const juce::File& file)
{
    // A regular file of at most a bank's size, read without waiting on what
    // is not one; Load then takes only the exact size.
    juce::MemoryBlock data;
    return BoundedFile::Read(file, kBankFileSize, data) && Load(data.getData(), data.getSize());
}

bool ProgramBank::Load(const void* data, size_t size)
{
    // A file that changed size since it was sized fails here.
    if (data == nullptr || size != kBankFileSize)
        return false;
    int32_t tag = 0;
    std::memcpy(&tag, data, sizeof(tag));
    if (tag != kRecordTag)
        return false;
    std::memcpy(records.data(), data, kBankFileSize);
    return true;
}

int ProgramBank::ParameterOf(const ProgramEntry& entry)
{
    // Most of a record's 256 entries are unused; a recall (on the audio
    // thread for a MIDI program change) need not look their empty ids up.
    if (entry.id[0] == 0)
        return -1;
    // The id fills all 16 bytes when it has no terminator; read no further.
    char id[sizeof(entry.id) + 1] = {};
    std::memcpy(id, entry.id, sizeof(entry.id));
    return NALU52param::FindParamIndex(id);
}

juce::String ProgramBank::GetName(int index) const
{
    if (!IsValidIndex(index))
        return {};
    const char* name = Record(index).name;
    const size_t length = strnlen(name, sizeof(Record(index).name));
    if (IsWellFormedUtf8(name, length))
        return juce::String::fromUTF8(name, static_cast<int>(length));
    return Latin1ToString(name, length);
}

void ProgramBank::SetName(int index, const juce::String& name)
{
    if (!IsValidIndex(index))
        return;
    char* field = records[static_cast<size_t>(index)].name;
    const char* utf8 = name.toRawUTF8();
    size_t length = std::strlen(utf8);
    if (length > sizeof(records[0].name) - 1)
    {
        length = sizeof(records[0].name) - 1;
        // Back up over continuation bytes so no character is cut in half.
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, utf8, length);
    field[length] = 0;
}
