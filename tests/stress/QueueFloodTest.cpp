// More changes between two blocks than the parameter queue holds, from
// several threads at once and with values no parameter takes: every block
// stays finite and in range, no value outside a parameter's range reaches the
// DSP, and once the writers stop the DSP holds every parameter's last value.
#include "AudioChecks.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>

using namespace NALU52param;

namespace
{
constexpr int kBurst = 3000; // per writer and block: together over the queue's capacity

// Not all of these are out of range: -0.0f compares equal to zero, and the smallest denormal and
// the float just below 1 lie inside 0 to 1. The others are not finite or fall outside, some by the
// smallest margin.
const float kHostileValues[] = {
    std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    -0.0f,
    -1e-30f,
    std::nextafter(1.0f, 2.0f),
    1e30f,
    std::numeric_limits<float>::denorm_min(),
    std::nextafter(1.0f, 0.0f),
};

float AnyValue(std::mt19937& rng, int index)
{
    // About one draw in four is hostile; the rest are exact steps from 0 to the parameter's
    // maximum, both included.
    if (rng() % 4 == 0)
        return kHostileValues[rng() % std::size(kHostileValues)];
    return ToNormalisedValue(FxParams[index].maxValue,
                             static_cast<int>(rng() % static_cast<unsigned>(FxParams[index].maxValue + 1)));
}

struct Writer
{
    const char* name;
    std::function<void(ZelRotaryAudioProcessor&, std::mt19937&)> burst;
};
} // namespace

TEST(QueueFlood, ChangesBeyondTheQueueFromEveryThreadEndOnTheLatestValues)
{
    TestDataFolder folder;
    // Lets the program changes sent as MIDI below take effect.
    folder.Write(Settings::kFileName, R"(<KX7SETTINGS><SETTING ID="glb_rpc" Value="1"/></KX7SETTINGS>)");
    TestBank bank;
    for (int program = 1; program < 8; ++program)
    {
        // Programs 1 to 7 get different drives, 10 to 70, and an alternating rot_sf, so moving
        // between them changes parameters while the other writers are setting the same ones.
        bank.records[static_cast<size_t>(program)].tag = ZelPrograms::kRecordTag;
        bank.AddEntry(program, "rot_sf", program % 2);
        bank.AddEntry(program, "rot_dr", 10 * program);
    }
    bank.WriteTo(folder);
    auto p = folder.MakeProcessor();
    p->prepareToPlay(48000.0, 256);
    juce::MemoryBlock state;
    // Taken before the threads start and not changed afterwards, so the writer that restores it
    // can read it without a lock.
    p->getStateInformation(state);

    const Writer writers[] = {
        {"host automation",
         [](ZelRotaryAudioProcessor& proc, std::mt19937& rng) {
             for (int k = 0; k < kBurst; ++k)
             {
                 const int i = static_cast<int>(rng() % kNumParams);
                 Param(proc, i).setValue(AnyValue(rng, i));
             }
         }},
        {"editor",
         [](ZelRotaryAudioProcessor& proc, std::mt19937& rng) {
             for (int k = 0; k < kBurst; ++k)
             {
                 // Draws from 1 upwards, so index 0 is left to the other writers.
                 const int i = 1 + static_cast<int>(rng() % (kNumParams - 1));
                 Param(proc, i).SetFromPlugin(AnyValue(rng, i));
             }
         }},
        {"programs and states",
         [&state](ZelRotaryAudioProcessor& proc, std::mt19937& rng) {
             // Three selections lie far from the programs filled above and are mixed in with 0 to
             // 7. Each burst makes 3000 / 40 = 75 selections, then restores the saved state over
             // whatever the other threads have set.
             const int selections[] = {-1, 128, std::numeric_limits<int>::max(), 0, 1, 2, 3, 4, 5, 6, 7};
             for (int k = 0; k < kBurst / 40; ++k)
                 proc.setCurrentProgram(selections[rng() % std::size(selections)]);
             proc.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
         }},
    };

    constexpr int kBlocks = 120;
    // The counters pace the two sides: a writer sends a burst, then yields until another block is
    // done, while the block loop waits for bursts. The wait counts bursts of all writers together:
    // none for block 0, 3 for block 1, 6 for block 2.
    std::atomic<int> blocksDone{0};
    std::atomic<int> burstsDone{0};
    std::atomic<bool> stop{false};
    // Plain integers suffice for both tallies, because runBlock is called on the test's thread
    // alone.
    int badSamples = 0;
    int valuesOutOfRange = 0;

    auto runBlock = [&](juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int64_t position) {
        AudioChecks::FillInput(buffer, position);
        p->processBlock(buffer, midi);
        badSamples += AudioChecks::CountBadSamples(buffer);
        valuesOutOfRange += CountDspValuesOutOfRange(*p);
    };

    std::vector<std::thread> threads;
    for (size_t w = 0; w < std::size(writers); ++w)
        threads.emplace_back([&, w] {
            // Fixed seeds, 11 to 13 here and 7 for the MIDI, repeat each thread's draws from run
            // to run; how the threads interleave still varies.
            std::mt19937 rng(static_cast<unsigned>(w + 11));
            for (int seen = 0; !stop;)
            {
                writers[w].burst(*p, rng);
                ++burstsDone;
                // Checking stop here as well lets a writer leave once the last block is done, when
                // blocksDone no longer moves; the join below depends on it.
                while (!stop && blocksDone == seen)
                    std::this_thread::yield();
                seen = blocksDone;
            }
        });

    {
        std::mt19937 rng(7);
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < kBlocks; ++block)
        {
            // Each writer's burst before the block: the queue overflows.
            while (burstsDone < block * static_cast<int>(std::size(writers)))
                std::this_thread::yield();
            // MIDI on the audio thread too: controllers, the pedal and
            // program changes, delivered at once in the middle of the flood.
            for (int e = 0; e < 64; ++e)
            {
                const juce::uint8 volume[] = {0xB0, 7, static_cast<juce::uint8>(rng() % 128)};
                midi.addEvent(volume, 3, e);
            }
            // The pedal goes down in odd blocks and up in even ones. It and the program change sit
            // at samples 100 and 200, after the volume messages at samples 0 to 63.
            const juce::uint8 pedal[] = {0xB0, 64, static_cast<juce::uint8>(block % 2 ? 127 : 0)};
            const juce::uint8 program[] = {0xC0, static_cast<juce::uint8>(rng() % 8)};
            midi.addEvent(pedal, 3, 100);
            midi.addEvent(program, 2, 200);
            runBlock(buffer, midi, block * 256);
            ++blocksDone;
        }
        stop = true;
    }
    // The writers must be finished before the last block, or a late change could separate a
    // parameter from the DSP's copy while they are compared.
    for (auto& t : threads)
        t.join();

    juce::AudioBuffer<float> buffer(2, 256);
    // An empty MIDI buffer, so this block adds no changes of its own and only delivers what the
    // writers left behind.
    juce::MidiBuffer midi;
    runBlock(buffer, midi, 0);
    for (int i = 0; i < kNumParams; ++i)
    {
        // The first check shows that no hostile value stayed in a parameter, the second that the
        // DSP ended on the same step even though the flood exceeded the queue.
        EXPECT_TRUE(ZelRotaryAudioProcessor::ZelParameter::IsNormalised(Param(*p, i).getValue())) << FxParams[i].id;
        EXPECT_EQ(p->GetSignalChain().LastValue(i), IntegerValue(*p, i)) << FxParams[i].id;
    }
    EXPECT_EQ(badSamples, 0);
    EXPECT_EQ(valuesOutOfRange, 0);
}
