// Every thread a host and the editor use, all at once: the audio thread with
// MIDI, host automation, the editor, program selection with state save and
// restore, and sample-rate changes that rebuild the core between blocks.
// Under ThreadSanitizer any data race fails the run; in every build each
// block must stay finite and bounded, and once the writers stop the DSP must
// hold every parameter's last value.
#include "AudioChecks.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

using namespace NALU52param;

namespace
{
int RandomInteger(std::mt19937& rng, int index)
{
    return static_cast<int>(rng() % static_cast<unsigned>(FxParams[index].maxValue + 1));
}

float RandomValue(std::mt19937& rng, int index)
{
    return ToNormalisedValue(FxParams[index].maxValue, RandomInteger(rng, index));
}
} // namespace

TEST(ThreadStress, AudioAutomationEditorProgramsStatesAndRateChanges)
{
    TestDataFolder folder;
    folder.Write(Settings::kFileName, R"(<KX7SETTINGS><SETTING ID="glb_rpc" Value="1"/></KX7SETTINGS>)");
    TestBank bank;
    std::mt19937 bankRng(3);
    for (int program = 0; program < 16; ++program)
        for (int k = 0; k < 12; ++k)
        {
            const int i = static_cast<int>(bankRng() % kNumParams);
            bank.AddEntry(program, FxParams[i].id, i == kBypass ? 0 : RandomInteger(bankRng, i));
        }
    bank.WriteTo(folder);
    auto p = folder.MakeProcessor();
    p->prepareToPlay(44100.0, 512);

    // A host never runs prepareToPlay during processBlock.
    std::mutex hostLock;
    constexpr int kBlocks = 3000;
    std::atomic<int> blocksDone{0};
    std::atomic<bool> stop{false};
    std::atomic<int> badSamples{0};
    std::atomic<int> valuesOutOfRange{0};

    // Each writer does a burst of work per audio block, so that the audio
    // thread gets its share of the two cores whatever the build.
    auto waitForNextBlock = [&](int& seen) {
        while (!stop && blocksDone == seen)
            std::this_thread::yield();
        seen = blocksDone;
    };

    auto processOneBlock = [&](juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int64_t position) {
        std::lock_guard<std::mutex> lock(hostLock);
        AudioChecks::FillInput(buffer, position);
        p->processBlock(buffer, midi);
        badSamples += AudioChecks::CountBadSamples(buffer);
        valuesOutOfRange += CountDspValuesOutOfRange(*p);
    };

    std::thread audio([&] {
        std::mt19937 rng(1);
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        for (int block = 0; block < kBlocks; ++block)
        {
            if (block % 5 == 0)
            {
                const juce::uint8 volume[] = {0xB0, 7, static_cast<juce::uint8>(rng() % 128)};
                const juce::uint8 pedal[] = {0xB0, 64, static_cast<juce::uint8>(block % 2 ? 127 : 0)};
                const juce::uint8 program[] = {0xC0, static_cast<juce::uint8>(rng() % 16)};
                midi.addEvent(volume, 3, 0);
                midi.addEvent(pedal, 3, 10);
                if (block % 25 == 0)
                    midi.addEvent(program, 2, 20);
            }
            processOneBlock(buffer, midi, block * 256);
            ++blocksDone;
        }
        stop = true;
    });

    auto automation = std::thread([&] { // the host's automation thread
        std::mt19937 rng(2);
        for (int seen = 0; !stop; waitForNextBlock(seen))
            for (int k = 0; k < 16; ++k)
            {
                const int i = static_cast<int>(rng() % kNumParams);
                Param(*p, i).setValue(RandomValue(rng, i));
            }
    });

    auto editor = std::thread([&] { // the editor's controls
        std::mt19937 rng(3);
        for (int seen = 0; !stop; waitForNextBlock(seen))
            for (int k = 0; k < 8; ++k)
            {
                const int i = 1 + static_cast<int>(rng() % (kNumParams - 1));
                Param(*p, i).SetFromPlugin(RandomValue(rng, i));
            }
    });

    auto programsAndStates = std::thread([&] {
        std::mt19937 rng(4);
        juce::MemoryBlock state;
        p->getStateInformation(state);
        for (int seen = 0; !stop; waitForNextBlock(seen))
        {
            p->setCurrentProgram(static_cast<int>(rng() % 16));
            if (rng() % 4 == 0)
            {
                p->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                p->getStateInformation(state);
            }
            (void)p->getProgramName(p->getCurrentProgram());
        }
    });

    auto rateChanges = std::thread([&] {
        std::mt19937 rng(5);
        const double rates[] = {44100.0, 48000.0, 88200.0, 96000.0};
        for (int seen = 0, next = 40; !stop; waitForNextBlock(seen))
        {
            if (seen < next)
                continue;
            next = seen + 40;
            std::lock_guard<std::mutex> lock(hostLock);
            p->prepareToPlay(rates[rng() % 4], 256);
        }
    });

    for (auto* t : {&audio, &automation, &editor, &programsAndStates, &rateChanges})
        t->join();

    // Writers stopped: one more block, and the DSP holds every last value.
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    processOneBlock(buffer, midi, 0);
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(p->GetSignalChain().LastValue(i), Param(*p, i).IntegerValue()) << FxParams[i].id;
    EXPECT_EQ(badSamples.load(), 0);
    EXPECT_EQ(valuesOutOfRange.load(), 0);
}
