/*
 * Sends MIDI through processBlock and checks what it does to the parameters and to the signal
 * chain: mod wheel, mapped controllers, sustain pedal and program changes. Create writes the files
 * a test asks for and a small bank, then builds and prepares the processor, so it has to come
 * before any message. Send puts its messages into one short block. After that, Value reads the
 * parameter as an integer and Dsp reads what the signal chain was last given, and the two should
 * agree once the block is done.
 */
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

using namespace NALU52param;

namespace
{
// A prepared processor fed MIDI through processBlock, as a host does, so
// that every value also reaches the DSP within the block.
class MidiControl : public ::testing::Test
{
protected:
    // A test may call this twice to get a new processor, but the folder stays: a null argument
    // writes nothing, so a file from the earlier call remains in force.
    void Create(const char* settingsXml = nullptr, const char* midiMapXml = nullptr)
    {
        if (settingsXml != nullptr)
            folder.Write(Settings::kFileName, settingsXml);
        if (midiMapXml != nullptr)
            folder.Write(MidiMap::kFileName, midiMapXml);
        TestBank bank;
        bank.SetName(5, "Five");
        // Gives program 5 a drive of 99, which no default holds, so that a test can see the
        // program arrive.
        bank.AddEntry(5, "rot_dr", 99);
        bank.WriteTo(folder);
        p = folder.MakeProcessor();
        p->prepareToPlay(44100.0, 64);
    }

    void Send(std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer midi;
        // All messages share sample 0. A MidiBuffer keeps events of equal time in the order they
        // were added, which the test of event order relies on.
        for (const auto& m : messages)
            midi.addEvent(m, 0);
        juce::AudioBuffer<float> audio(2, 32);
        audio.clear();
        p->processBlock(audio, midi);
        EXPECT_TRUE(midi.isEmpty());
    }

    void ControlChange(int channel, int controller, int value)
    {
        Send({juce::MidiMessage::controllerEvent(channel, controller, value)});
    }
    void Pedal(int value) { ControlChange(1, 64, value); }

    int Value(int index) const { return IntegerValue(*p, index); }
    int Dsp(int index) const { return p->GetSignalChain().LastValue(index); }

    TestDataFolder folder;
    std::unique_ptr<ZelRotaryAudioProcessor> p;
};

constexpr int kSlow = 0, kFast = 1;
} // namespace

TEST_F(MidiControl, ModWheelIsAThreeZoneSwitch)
{
    Create();
    // 31 and 32, and 95 and 96, stand on the two sides of the zone borders, so a border that moves
    // by one fails.
    struct Case
    {
        int value;
        int slowFast;
        int runStop;
    };
    // Starting fast and braked shows which switch each zone touches.
    const Case cases[] = {{0, kSlow, 0},  {31, kSlow, 0}, {32, kFast, 1},
                          {95, kFast, 1}, {96, kFast, 0}, {127, kFast, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        Param(*p, kSlowFast).setValue(1.0f);
        Param(*p, kRunStop).setValue(1.0f);
        ControlChange(5, 1, c.value);
        EXPECT_EQ(Value(kSlowFast), c.slowFast);
        EXPECT_EQ(Value(kRunStop), c.runStop);
        EXPECT_EQ(Dsp(kSlowFast), c.slowFast);
        EXPECT_EQ(Dsp(kRunStop), c.runStop);
    }
    ControlChange(5, 1, 0);
    EXPECT_EQ(p->GetSignalChain().SelectedSpeed(), CZelRotaryFx::kSpeedSlow);
    EXPECT_TRUE(p->GetSignalChain().Running());
}

TEST_F(MidiControl, DefaultControllersSetTheirParameters)
{
    Create();
    ControlChange(1, 7, 100);
    EXPECT_EQ(Param(*p, kVolume).getValue(), 100.0f / 127.0f);
    EXPECT_EQ(Dsp(kVolume), 100);

    // A switch is on only at the top of the controller's travel.
    ControlChange(1, 85, 64);
    EXPECT_EQ(Value(kRotaryOn), 0);
    EXPECT_EQ(Dsp(kRotaryOn), 0);
    ControlChange(1, 85, 127);
    EXPECT_EQ(Value(kRotaryOn), 1);

    // The default entries answer on every channel, so channel 16 must work like channel 1.
    ControlChange(16, 76, 50);
    ControlChange(16, 91, 0);
    EXPECT_EQ(Value(kDrive), 50);
    EXPECT_EQ(Value(kReverbLevel), 0);
    ControlChange(1, 2, 90); // mapped to nothing
    EXPECT_EQ(Value(kDrive), 50);
}

TEST_F(MidiControl, MinMaxAndChannelOfAnEntry)
{
    // Channel 0 means any channel. Min above Max turns the travel round: controller value 0 gives
    // 127 and 127 gives 0.
    Create(nullptr, R"(<KX7MIDIMAP>
        <PARAM ID="rot_dr" CC="20" Channel="3" Min="20" Max="100"/>
        <PARAM ID="rot_am" CC="21" Channel="0" Min="127" Max="0"/>
        </KX7MIDIMAP>)");
    // The range 20 to 100 is stretched over 0 to 127 and the fraction dropped: 60 lies halfway,
    // 40/80 * 127 = 63.5, which gives 63. Values outside the range end at 0 or 127.
    const std::pair<int, int> driveCases[] = {{0, 0}, {20, 0}, {60, 63}, {100, 127}, {120, 127}};
    for (auto [x, expected] : driveCases)
    {
        ControlChange(3, 20, x);
        EXPECT_EQ(Value(kDrive), expected) << x;
    }
    ControlChange(4, 20, 60); // another channel
    EXPECT_EQ(Value(kDrive), 127);

    ControlChange(9, 21, 0);
    EXPECT_EQ(Value(kAmbience), 127);
    ControlChange(9, 21, 127);
    EXPECT_EQ(Value(kAmbience), 0);
}

TEST_F(MidiControl, AnEmptyRangeStopsTheMessageForLaterParameters)
{
    // Controller 22 reaches both of its parameters. The entry for rot_cb has Min equal to Max, so
    // it takes no value and also keeps controller 23 from rot_an, which stays at 64.
    Create(nullptr, R"(<KX7MIDIMAP>
        <PARAM ID="rot_hs" CC="22" Channel="0" Min="0" Max="127"/>
        <PARAM ID="rot_bs" CC="22" Channel="0" Min="0" Max="127"/>
        <PARAM ID="rot_cb" CC="23" Channel="0" Min="40" Max="40"/>
        <PARAM ID="rot_an" CC="23" Channel="0" Min="0" Max="127"/>
        <PARAM ID="rot_sw" CC="64" Channel="0" Min="0" Max="127"/>
        </KX7MIDIMAP>)");
    ControlChange(1, 22, 10);
    EXPECT_EQ(Value(kHornSlow), 10);
    EXPECT_EQ(Value(kBassSlow), 10);
    ControlChange(1, 23, 10);
    EXPECT_EQ(Value(kCabinet), 64);
    EXPECT_EQ(Value(kMicAngle), 64);
    // Controller 64 is always the pedal, never a mapped controller.
    Pedal(0);
    Pedal(127);
    EXPECT_EQ(Value(kRotaryOn), 1);
}

TEST_F(MidiControl, PedalTogglesInModeZero)
{
    Create();
    Pedal(127);
    EXPECT_EQ(Value(kSlowFast), kFast);
    Pedal(100); // a second press without a release does nothing
    EXPECT_EQ(Value(kSlowFast), kFast);
    Pedal(0);
    EXPECT_EQ(Value(kSlowFast), kFast);
    Param(*p, kRunStop).setValue(1.0f);
    Pedal(127);
    EXPECT_EQ(Value(kSlowFast), kSlow);
    EXPECT_EQ(Value(kRunStop), 0); // the pedal releases the brake
    EXPECT_EQ(Dsp(kRunStop), 0);
    Pedal(0);

    // The editor selects fast: the next press selects slow.
    Param(*p, kSlowFast).SetFromPlugin(1.0f);
    Pedal(64);
    EXPECT_EQ(Value(kSlowFast), kSlow);
    EXPECT_EQ(Dsp(kSlowFast), kSlow);
}

TEST_F(MidiControl, PedalIsMomentaryInModeOneAndIgnoredInModeTwo)
{
    Create(R"(<KX7SETTINGS><SETTING ID="glb_c64" Value="1"/></KX7SETTINGS>)");
    Pedal(127);
    EXPECT_EQ(Value(kSlowFast), kFast);
    Pedal(0);
    EXPECT_EQ(Value(kSlowFast), kSlow);

    Create(R"(<KX7SETTINGS><SETTING ID="glb_c64" Value="2"/></KX7SETTINGS>)");
    // With the brake on, the test also shows that an ignored pedal does not release it.
    Param(*p, kRunStop).setValue(1.0f);
    Pedal(127);
    Pedal(0);
    Pedal(127);
    EXPECT_EQ(Value(kSlowFast), kSlow);
    EXPECT_EQ(Value(kRunStop), 1);
}

TEST_F(MidiControl, ProgramChangeNeedsTheSetting)
{
    Create();
    Send({juce::MidiMessage::programChange(1, 5)});
    EXPECT_EQ(p->getCurrentProgram(), 0);
    EXPECT_EQ(Value(kDrive), 0);

    Create(R"(<KX7SETTINGS><SETTING ID="glb_rpc" Value="1"/></KX7SETTINGS>)");
    // Program numbers count from 0 here, and channel 11 shows that the change is taken from any
    // channel.
    Send({juce::MidiMessage::programChange(11, 5)});
    EXPECT_EQ(p->getCurrentProgram(), 5);
    EXPECT_EQ(Value(kDrive), 99);
    EXPECT_EQ(Dsp(kDrive), 99);
}

TEST_F(MidiControl, EventsApplyInOrderAndAreDroppedWhileTheDspIsBusy)
{
    Create();
    Send({juce::MidiMessage::controllerEvent(1, 7, 10), juce::MidiMessage::noteOn(1, 60, 1.0f),
          juce::MidiMessage::controllerEvent(1, 7, 20)});
    EXPECT_EQ(Value(kVolume), 20);

    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 30), 0);
    {
        // The guard holds the DSP busy to the end of this scope. Messages that come meanwhile are
        // removed from the buffer and lost, not kept for the next block.
        const auto busy = p->GetSignalChain().HoldBusy();
        p->processMidi(midi);
    }
    EXPECT_TRUE(midi.isEmpty());
    EXPECT_EQ(Value(kVolume), 20);
}
