#pragma once

#include "ProgramRecord.h"

#include <juce_core/juce_core.h>

#include <vector>

// The 128 programs: the factory programs built into the plug-in, replaced
// once by the user's default bank when the user folder holds a valid one.
// Hosts and validators expect every program to have a name, so a missing or
// damaged user bank never leaves the store empty.
class ProgramBank
{
public:
    ProgramBank();

    // Accepts only a file of exactly the bank size whose first record
    // carries the tag; anything else leaves the store as it was. A file that
    // is there but not accepted counts as damaged; no file at all does not.
    bool Load(const juce::File& file);
    // The same for the file's bytes.
    bool Load(const void* data, size_t size);

    // True when the user folder held a bank that could not be used; the
    // editor says so while the factory programs stand in.
    bool UserBankDamaged() const { return userBankDamaged; }

    static bool IsValidIndex(int index) { return index >= 0 && index < ZelPrograms::kNumPrograms; }

    // index must be valid.
    const ZelPrograms::ProgramRecord& Record(int index) const { return records[static_cast<size_t>(index)]; }

    // Calls `visit(parameterIndex, integerValue)` for each entry of the
    // program that names a parameter, in record order; index must be valid.
    template <typename Visit>
    void ForEachValue(int index, Visit&& visit) const
    {
        for (const auto& entry : Record(index).entries)
        {
            const int parameter = ParameterOf(entry);
            if (parameter >= 0)
                visit(parameter, static_cast<int>(entry.value));
        }
    }

    // Empty for an index outside 0..127. Names in a bank are Latin-1; a name
    // stored by SetName is UTF-8, so text that is well-formed UTF-8 is read
    // as such and reads back exactly as it was given.
    juce::String GetName(int index) const;

    // Stores the UTF-8 form of the name with its terminator. A name too
    // long for the field is cut at a character boundary. An index outside
    // 0..127 is ignored.
    void SetName(int index, const juce::String& name);

private:
    bool Accept(const juce::File& file);
    // The table index the entry's id names, or -1.
    static int ParameterOf(const ZelPrograms::ProgramEntry& entry);

    std::vector<ZelPrograms::ProgramRecord> records;
    bool userBankDamaged = false;
};
