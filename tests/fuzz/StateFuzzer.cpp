// Arbitrary blocks handed to setStateInformation. The first byte chooses
// the framing: the input as it is, framed with its true length, or framed
// with a length field taken from the input.
#include "FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    ++data;
    --size;

    juce::MemoryBlock block;
    if (mode == 0)
    {
        block.append(data, size);
    }
    else
    {
        juce::MemoryOutputStream out(block, false);
        out.writeInt(0x21324356);
        int length = static_cast<int>(size);
        if (mode == 2 && size >= 4)
        {
            std::memcpy(&length, data, 4);
            data += 4;
            size -= 4;
        }
        out.writeInt(length);
        out.write(data, size);
        out.writeByte(0);
    }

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
