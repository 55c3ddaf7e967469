// The bank reader alone: the input placed in a template bank as the
// whole-processor target places it, then every program it reaches decoded
// as a program selection decodes it, and its name read and stored back.
#include "FuzzInputs.h"
#include "params/ParamValues.h"
#include "control/ProgramBank.h"

using namespace NALU52param;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Kept across inputs: a bank a megabyte large, made and dropped twice per
    // input, would cost more than all the reading (a load replaces every
    // record, names included).
    static std::vector<char> bank;
    static ProgramBank programs;

    const int programsReached = ZelFuzz::PlaceInBank(data, size, bank);
    if (!programs.Load(bank.data(), bank.size()))
        ZelFuzz::Fail("a full-size bank with its tag was refused");

    for (int program = 0; program < programsReached; ++program)
    {
        programs.ForEachValue(program, [](int index, int value) {
            if (index < 0 || index >= kNumParams)
                ZelFuzz::Fail("a program entry names an index outside the table");
            (void)ToNormalisedValue(FxParams[index].maxValue, value);
        });

        // A name stored back reads as itself, or as its start when its UTF-8
        // form does not fit the field.
        const auto name = programs.GetName(program);
        programs.SetName(program, name);
        const auto back = programs.GetName(program);
        const bool fits = name.getNumBytesAsUTF8() < sizeof(ZelPrograms::ProgramRecord::name);
        if (fits ? back != name : !name.startsWith(back))
            ZelFuzz::Fail("a program name does not read back as it was stored");
    }
    return 0;
}
