#include "ProgramBank.h"

#include "../Latin1Text.h"
#include "../ParamTables.h"

#include <cstring>

using namespace ZelPrograms;

namespace
{
// Well-formed UTF-8 only: no overlong forms, surrogates or values beyond
// U+10FFFF. The framework's own check lets those through, and its decoder
// then turns them into other text and drops characters at the end.
bool IsWellFormedUtf8(const unsigned char* s, size_t length)
{
    for (size_t i = 0; i < length;)
    {
        const unsigned char lead = s[i];
        size_t extra = 0;
        unsigned char lo = 0x80, hi = 0xBF; // range of the first continuation byte
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            extra = 2;
            lo = lead == 0xE0 ? 0xA0 : 0x80;
            hi = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            extra = 3;
            lo = lead == 0xF0 ? 0x90 : 0x80;
            hi = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;

        if (extra > length - i - 1)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            const unsigned char c = s[i + k];
            if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80)
                return false;
        }
        i += 1 + extra;
    }
    return true;
}
} // namespace

ProgramBank::ProgramBank() : records(kNumPrograms)
{
    std::memset(records.data(), 0, kBankFileSize);
}

bool ProgramBank::Load(const juce::File& file)
{
    // Sized first, so that a file of another size is never read whole.
    if (!file.existsAsFile() || file.getSize() != static_cast<juce::int64>(kBankFileSize))
        return false;
    juce::MemoryBlock data;
    return file.loadFileAsData(data) && Load(data.getData(), data.getSize());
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
    if (IsWellFormedUtf8(reinterpret_cast<const unsigned char*>(name), length))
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
