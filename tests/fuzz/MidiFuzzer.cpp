// Arbitrary MIDI event streams through a new processor's processBlock. The
// first byte chooses the sustain pedal mode (program changes are on); the
// rest is played as PlayMidi reads it. MidiHandlingFuzzer.cpp runs the same
// inputs on processors kept across inputs.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ZelFuzz::WriteMidiSettings(data[0] % 3);
    auto p = ZelFuzz::MakeProcessor();
    p->prepareToPlay(44100.0, 512);
    int64_t position = 0;
    ZelFuzz::PlayMidi(*p, data + 1, size - 1, 64, position);
    return 0;
}
