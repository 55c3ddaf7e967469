// MIDI handling on prepared processors that live across inputs, one for each
// sustain pedal mode (program changes on), with the inputs of MidiFuzzer.cpp:
// the first byte picks the processor, the rest is played as PlayMidi reads
// it. Each input starts from what a new processor holds: program 0 (the
// table defaults, there is no bank) and the pedal up.
#include "FuzzSupport.h"

namespace
{
constexpr int kPedalModes = 3;
// Never destroyed, like the framework they need.
ZelRotaryAudioProcessor* processors[kPedalModes] = {};
int64_t positions[kPedalModes] = {};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZelFuzz::Initialise();
    for (int mode = 0; mode < kPedalModes; ++mode)
    {
        ZelFuzz::WriteMidiSettings(mode);
        processors[mode] = ZelFuzz::MakeProcessor().release();
        processors[mode]->prepareToPlay(44100.0, 512);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % kPedalModes;
    auto& p = *processors[mode];

    p.setCurrentProgram(0);
    for (auto* parameter : p.getParameters())
        if (parameter->getValue() != parameter->getDefaultValue())
            parameter->setValue(parameter->getDefaultValue());
    p.sustainPedalDown = false;
    p.sustainToggleFast = false;

    // Short blocks: the events are what is fuzzed, and every event of a
    // block is handled before its audio whatever the block's length.
    ZelFuzz::PlayMidi(p, data + 1, size - 1, 8, positions[mode]);
    return 0;
}
