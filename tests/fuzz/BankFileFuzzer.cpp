// Arbitrary program records in the default bank file of a whole processor
// (placed in a template bank as FuzzInputs.h says); the processor then
// selects the programs the input reaches and plays. BankReaderFuzzer.cpp
// fuzzes the bank reader alone.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bank;
    const int programsReached = ZelFuzz::PlaceInBank(data, size, bank);
    ZelFuzz::WriteUserFile(ZelPrograms::kBankFileName, bank.data(), bank.size());

    auto p = ZelFuzz::MakeProcessor(); // selects program 0
    for (int program = programsReached - 1; program >= 0; --program)
    {
        (void)p->getProgramName(program);
        p->setCurrentProgram(program);
    }
    ZelFuzz::ExerciseMidiAndAudio(*p);
    return 0;
}
