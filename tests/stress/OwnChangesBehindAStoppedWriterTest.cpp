// The audio thread's own changes (MIDI handled inside a block, a host's value
// set on the audio thread just before it) must reach the DSP in that block,
// whatever another thread is doing. A host or editor thread can be preempted
// anywhere, for as long as the scheduler likes, and a lower-priority thread
// must never hold back what the audio thread does. A signal freezes a writer
// wherever it is, many times over, so that some freezes land inside its
// sending of a value.
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

using namespace NALU52param;

namespace
{
std::atomic<bool> frozen{false};
std::atomic<bool> thaw{false};

void FreezeUntilThawed(int)
{
    frozen.store(true);
    while (!thaw.load())
        std::this_thread::yield();
    frozen.store(false);
}

class ScopedFreezeSignal
{
public:
    ScopedFreezeSignal()
    {
        struct sigaction action = {};
        action.sa_handler = FreezeUntilThawed;
        sigemptyset(&action.sa_mask);
        installed = sigaction(SIGUSR1, &action, &previous) == 0;
    }
    ~ScopedFreezeSignal()
    {
        if (installed)
            sigaction(SIGUSR1, &previous, nullptr);
    }
    bool installed = false;

private:
    struct sigaction previous = {};
};
} // namespace

TEST(OwnChanges, ReachTheDspInTheirBlockWhileAnotherWriterIsStopped)
{
    ScopedFreezeSignal signal;
    ASSERT_TRUE(signal.installed);

    TestDataFolder folder;
    folder.Write(Settings::kFileName, R"(<KX7SETTINGS><SETTING ID="glb_rpc" Value="1"/></KX7SETTINGS>)");
    TestBank bank;
    bank.AddEntry(5, "rot_dr", 99);
    bank.WriteTo(folder);
    auto p = folder.MakeProcessor();
    p->prepareToPlay(44100.0, 32);

    juce::AudioBuffer<float> audio(2, 32);
    const auto block = [&](std::initializer_list<juce::MidiMessage> messages) {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent(m, 0);
        audio.clear();
        p->processBlock(audio, midi);
    };
    const auto dsp = [&](int index) { return p->GetSignalChain().LastValue(index); };

    struct Case
    {
        const char* what;
        std::function<void()> reset; // run while no writer is stopped
        std::function<void()> act;   // run while the writer may be stopped mid-send
        int index;
        int expected;
    };
    const Case cases[] = {
        {"a controller moves the lever to fast", [&] { block({juce::MidiMessage::controllerEvent(1, 1, 0)}); },
         [&] { block({juce::MidiMessage::controllerEvent(1, 1, 127)}); }, kSlowFast, 1},
        {"a program change recalls a program", [&] { block({juce::MidiMessage::programChange(1, 0)}); },
         [&] { block({juce::MidiMessage::programChange(1, 5)}); }, kDrive, 99},
        {"the host sets a value on the audio thread", [&] { Param(*p, kVolume).setValue(0.0f); },
         [&] {
             Param(*p, kVolume).setValue(1.0f);
             block({});
         },
         kVolume, 127},
    };

    // Writer X, an editor or host thread, keeps changing a parameter no case
    // looks at.
    std::atomic<bool> stop{false};
    std::thread x([&] {
        for (int v = 0; !stop; ++v)
            Param(*p, kHornSlow).setValue((v & 1) != 0 ? 1.0f : 0.0f);
    });

    int failures = 0;
    std::string firstFailure;
    for (int attempt = 0; attempt < 3000 && failures == 0; ++attempt)
    {
        for (const auto& c : cases)
            c.reset();
        block({});
        for (int spin = 0; spin < 200; ++spin) // let X run
            std::this_thread::yield();

        thaw = false;
        pthread_kill(x.native_handle(), SIGUSR1);
        while (!frozen)
            std::this_thread::yield();
        block({}); // a block boundary takes what can be taken
        for (const auto& c : cases)
        {
            c.act();
            if (dsp(c.index) != c.expected && failures++ == 0)
                firstFailure = std::string(c.what) + ", attempt " + std::to_string(attempt) + ": the DSP has "
                               + std::to_string(dsp(c.index)) + " instead of " + std::to_string(c.expected);
        }
        thaw = true;
        while (frozen)
            std::this_thread::yield();
        block({});
    }
    stop = true;
    thaw = true;
    x.join();
    EXPECT_EQ(failures, 0) << firstFailure;
}
