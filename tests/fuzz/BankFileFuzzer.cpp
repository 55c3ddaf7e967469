// Arbitrary program records in the default bank. A bank is accepted only at
// its exact size with the tag in front, so the input is placed behind the
// tag of a full-size bank, from the first record's name on; the processor
// then selects the programs it reaches.
#include "FuzzSupport.h"

#include "control/ProgramRecord.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace ZelPrograms;
    constexpr size_t kFirstName = offsetof(ProgramRecord, name);
    std::vector<char> bank(kBankFileSize, 0);
    std::memcpy(bank.data(), &kRecordTag, sizeof(kRecordTag));
    size = std::min(size, kBankFileSize - kFirstName);
    if (size > 0)
        std::memcpy(bank.data() + kFirstName, data, size);
    ZelFuzz::WriteUserFile(kBankFileName, bank.data(), bank.size());

    auto p = ZelFuzz::MakeProcessor(); // selects program 0
    const int programsReached = static_cast<int>((kFirstName + size) / sizeof(ProgramRecord)) + 1;
    for (int program = std::min(programsReached, kNumPrograms) - 1; program >= 0; --program)
    {
        (void)p->getProgramName(program);
        p->setCurrentProgram(program);
    }
    ZelFuzz::ExerciseMidiAndAudio(*p);
    return 0;
}
