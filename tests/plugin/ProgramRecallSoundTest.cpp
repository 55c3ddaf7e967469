#include "AudioChecks.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

// A program recall hands the DSP each parameter's default and then the
// program's value, so a program whose Slow/Fast is 1 recalled while the
// rotors already run fast still moves the lever 1 -> 0 -> 1 and clicks the
// relays twice. The hash below pins the sound of such recalls, made between
// blocks from the host's thread and inside a block from MIDI, with the
// mechanical noises up so that every relay click is heard.
namespace
{
constexpr int kBlock = 256;
constexpr int kBlocksBetween = 24;

TestBank RecallBank()
{
    TestBank bank;
    const char* names[] = {"Still", "Fast", "Fast Driven", "Brake", "Slow Again"};
    for (int program = 0; program < 5; ++program)
    {
        bank.SetName(program, names[program]);
        bank.AddEntry(program, "rot_nl", 127);
    }
    bank.AddEntry(1, "rot_sf", 1);
    bank.AddEntry(2, "rot_sf", 1);
    bank.AddEntry(2, "rot_dr", 90);
    bank.AddEntry(3, "rot_sf", 1);
    bank.AddEntry(3, "rot_rs", 1);
    return bank;
}

struct HashedRender
{
    ZelRotaryAudioProcessor& processor;
    juce::AudioBuffer<float> buffer{2, kBlock};
    int64_t position = 0;
    uint64_t hash = 0xcbf29ce484222325ull;

    void Blocks(int count, juce::MidiBuffer midi = {})
    {
        for (int b = 0; b < count; ++b)
        {
            AudioChecks::FillInput(buffer, position);
            processor.processBlock(buffer, midi);
            midi.clear();
            position += kBlock;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < kBlock; ++i)
                {
                    uint32_t bits = 0;
                    const float x = buffer.getSample(ch, i);
                    std::memcpy(&bits, &x, sizeof bits);
                    for (int byte = 0; byte < 4; ++byte)
                    {
                        hash ^= (bits >> (8 * byte)) & 0xffu;
                        hash *= 0x100000001b3ull;
                    }
                }
        }
    }
};

juce::MidiBuffer ProgramChangeAt(int program, int frame)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::programChange(1, program), frame);
    return midi;
}
} // namespace

TEST(ProgramRecallSound, RecallsClickTheRelaysAsTheyAlwaysHave)
{
    TestDataFolder folder;
    RecallBank().WriteTo(folder);
    folder.Write(Settings::kFileName, R"(<KX7SETTINGS><SETTING ID="glb_rpc" Value="1"/></KX7SETTINGS>)");
    auto processor = folder.MakeProcessor();
    processor->prepareToPlay(48000.0, kBlock);

    HashedRender render{*processor};
    render.Blocks(kBlocksBetween);
    processor->setCurrentProgram(1); // slow -> fast
    render.Blocks(kBlocksBetween);
    processor->setCurrentProgram(2); // fast -> slow -> fast at one instant
    render.Blocks(kBlocksBetween);
    processor->setCurrentProgram(3); // the brake, twice the lever on the way
    processor->setCurrentProgram(1); // and off again before the next block
    render.Blocks(kBlocksBetween);
    render.Blocks(1, ProgramChangeAt(4, 17)); // from MIDI, inside a block: back to slow
    render.Blocks(kBlocksBetween);
    render.Blocks(1, ProgramChangeAt(2, 0));
    render.Blocks(kBlocksBetween);

    // The Windows build renders this sequence differently in its last bits
    // (its libraries are not the Linux build's); each build keeps its own.
#if defined(_WIN32)
    constexpr uint64_t kExpected = 0x94D2752749FEEE46ull;
#else
    constexpr uint64_t kExpected = 0x0F45D0AA908F2E79ull;
#endif
    EXPECT_EQ(render.hash, kExpected) << std::hex << render.hash;
}
