#include "ProgramBank.h"

#include "../Latin1Text.h"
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
    if (!file.existsAsFile() || file.getSize() != static_cast<juce::int64>(kBankFileSize))
        return false;

    juce::MemoryBlock data;
    if (!file.loadFileAsData(data) || data.getSize() < sizeof(int32_t))
        return false;

    int32_t tag = 0;
    std::memcpy(&tag, data.getData(), sizeof(tag));
    if (tag != kRecordTag)
        return false;

    // The file may have changed since its size was checked: copy what was
    // read, never more than the store holds.
    std::memset(records.data(), 0, kBankFileSize);
    std::memcpy(records.data(), data.getData(), juce::jmin(data.getSize(), kBankFileSize));
    return true;
}

juce::String ProgramBank::GetName(int index) const
{
    if (!IsValidIndex(index))
        return {};
    const char* name = Record(index).name;
    const size_t length = strnlen(name, sizeof(Record(index).name));
    if (juce::CharPointer_UTF8::isValidString(name, static_cast<int>(length)))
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
