// MIDI handling on prepared processors that live across inputs, one for each
// sustain pedal mode (program changes on), with the inputs of MidiFuzzer.cpp:
// the first byte picks the processor, the rest is played as PlayMidi reads
// it. Each input starts from program 0 selected, every parameter at the
// table's default and the pedal up.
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

    // Back to the start, as a host could bring it there, and only what the
    // last input moved: a program recall sends all 37 values to the DSP
    // (reallocating the reverb's lines), which costs more than the events
    // themselves. The pedal goes up first, since in toggle mode that selects
    // a speed, which the defaults then take back; the toggle follows Slow/Fast.
    juce::MidiBuffer pedalUp;
    pedalUp.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), 0);
    ZelFuzz::RunBlock(p, 8, pedalUp, positions[mode]);
    if (p.getCurrentProgram() != 0)
        p.setCurrentProgram(0);
    for (auto* parameter : p.getParameters())
        if (parameter->getValue() != parameter->getDefaultValue())
            parameter->setValue(parameter->getDefaultValue());

    // Short blocks: the events are what is fuzzed, and every event of a
    // block is handled before its audio whatever the block's length.
    ZelFuzz::PlayMidi(p, data + 1, size - 1, 8, positions[mode]);
    return 0;
}
