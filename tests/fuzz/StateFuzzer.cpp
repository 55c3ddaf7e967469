// Arbitrary blocks handed to a whole processor's setStateInformation (framed
// as FuzzInputs.h says), then a block of audio. StateDocumentFuzzer.cpp
// fuzzes the document's reader alone; this one proves the round trip
// through the processor and its DSP.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto block = ZelFuzz::StateBlock(data, size);

    auto p = ZelFuzz::MakeProcessor();
    p->prepareToPlay(44100.0, 512);
    p->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    juce::MidiBuffer midi;
    int64_t position = 0;
    ZelFuzz::RunBlock(*p, 512, midi, position);

    // Whatever was restored saves as a state that restores to itself.
    juce::MemoryBlock saved, savedAgain;
    p->getStateInformation(saved);
    auto q = ZelFuzz::MakeProcessor();
    q->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    q->getStateInformation(savedAgain);
    if (saved != savedAgain)
        ZelFuzz::Fail("a saved state does not restore to itself");
    return 0;
}
