// Arbitrary MIDI event streams through processBlock. The first byte
// chooses the sustain pedal mode (program changes are on); the rest is read
// as events of 1 to 8 raw bytes at any sample position, with an occasional
// block boundary in between.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto settings = juce::String("<KX7SETTINGS><SETTING ID=\"glb_rpc\" Value=\"1\"/><SETTING ID=\"glb_c64\" Value=\"")
                          + juce::String(data[0] % 3) + "\"/></KX7SETTINGS>";
    ZelFuzz::WriteUserFile(Settings::kFileName, settings.toRawUTF8(), settings.getNumBytesAsUTF8());
    auto p = ZelFuzz::MakeProcessor();
    p->prepareToPlay(44100.0, 512);

    juce::MidiBuffer midi;
    int64_t position = 0;
    for (size_t at = 1; at < size;)
    {
        const uint8_t head = data[at++];
        if (head == 0xFF)
        {
            ZelFuzz::RunBlock(*p, 64, midi, position);
            continue;
        }
        const size_t length = std::min<size_t>(1 + head % 8, size - at);
        if (length > 0)
            midi.addEvent(data + at, static_cast<int>(length), head / 8);
        at += length;
    }
    ZelFuzz::RunBlock(*p, 64, midi, position);
    return 0;
}
