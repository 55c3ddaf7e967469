// Arbitrary contents of "MidiMap.xml" at construction.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZelFuzz::WriteUserFile(MidiMap::kFileName, data, size);
    ZelFuzz::ExerciseMidiAndAudio(*ZelFuzz::MakeProcessor());
    return 0;
}
