/*
 * Checks the processor as a host meets it: parameter properties and text, bus layouts, values set
 * from this or another thread, tail length, changes of sample rate, bypass and unusual block
 * sizes. A value given to setValue waits until the next processBlock hands it to the signal chain,
 * so the tests set a value, run a short block and only then read LastValue. The processors read no
 * user files, which makes the first factory program the known start of every test.
 */
#include "ControlTestSupport.h"
#include "dsp/ReverbTail.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace NALU52param;

namespace
{
// A processor that reads no user files: its data folder does not exist.
std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor()
{
    return std::make_unique<ZelRotaryAudioProcessor>(juce::String("/nonexistent/zel-test/"));
}

// One block of a fixed, non-trivial stereo signal.
juce::AudioBuffer<float> TestBlock(int numSamples, int seed = 0)
{
    // The two channels carry different signals, so that swapped or merged channels show. The
    // signal depends only on position and seed, so a second call with the same arguments gives the
    // same samples.
    juce::AudioBuffer<float> buffer(2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const float t = static_cast<float>(i + seed);
        buffer.setSample(0, i, 0.5f * std::sin(0.031f * t) + 0.1f * std::sin(0.37f * t));
        buffer.setSample(1, i, 0.4f * std::sin(0.027f * t + 1.0f));
    }
    return buffer;
}

void RunBlock(ZelRotaryAudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    p.processBlock(buffer, midi);
}

void RunSilentBlock(ZelRotaryAudioProcessor& p)
{
    // The block carries 16 samples of the test signal, not silence, and its output is thrown away.
    // It is run so that waiting parameter changes reach the signal chain.
    auto buffer = TestBlock(16);
    RunBlock(p, buffer);
}

// A fresh instance stands on the first factory program: its entries over
// the table defaults.
float StartValue(const ZelRotaryAudioProcessor& p, int index)
{
    // Starts from the table default and lets a matching entry of program 0 replace it; if an ID
    // came twice, the last entry would count.
    int n = FxParams[index].defaultValue;
    for (const auto& entry : p.GetPrograms().Record(0).entries)
        if (FindParamIndex(entry.id) == index)
            n = entry.value;
    return ToNormalisedValue(FxParams[index].maxValue, n);
}
} // namespace

TEST(Processor, ParametersFollowTheTable)
{
    auto p = MakeProcessor();
    const auto& params = p->getParameters();
    ASSERT_EQ(params.size(), kNumParams);
    for (int i = 0; i < kNumParams; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NE(dynamic_cast<ZelRotaryAudioProcessor::ZelParameter*>(params[i]), nullptr);
        EXPECT_EQ(params[i]->getParameterIndex(), i);
        // The whole name, whatever length is asked for.
        EXPECT_EQ(params[i]->getName(8), juce::String(FxParams[i].name));
        EXPECT_EQ(Param(*p, i).paramID, juce::String(FxParams[i].id));
        // The default comes from the table alone, while the current value checked below also
        // includes the first factory program, so the two may differ.
        const float def = static_cast<float>(FxParams[i].defaultValue) / static_cast<float>(FxParams[i].maxValue);
        EXPECT_EQ(params[i]->getDefaultValue(), def);
        EXPECT_EQ(params[i]->getValue(), StartValue(*p, i));
        EXPECT_TRUE(params[i]->isMetaParameter());
        EXPECT_TRUE(params[i]->isAutomatable());
        EXPECT_FALSE(params[i]->isDiscrete());
        EXPECT_FALSE(params[i]->isBoolean());
        EXPECT_EQ(params[i]->getLabel(), juce::String());
        EXPECT_EQ(params[i]->getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
    EXPECT_EQ(p->getName(), juce::String("ZelRotary"));
    EXPECT_TRUE(p->acceptsMidi());
    EXPECT_FALSE(p->producesMidi());
}

TEST(Processor, TextIsTheNormalisedValue)
{
    auto p = MakeProcessor();
    auto* volume = &Param(*p, kVolume);
    // The volume starts at 64, and 64/127 = 0.5039 is shown with two decimals.
    EXPECT_EQ(volume->getText(volume->getValue(), 16), juce::String("0.50"));
    EXPECT_EQ(volume->getValueForText("0.5"), 0.5f);
    // Reading stops after the number, so a unit typed behind it does no harm.
    EXPECT_EQ(volume->getValueForText("0.25 percent"), 0.25f);
}

TEST(Processor, StereoInAndOutOnly)
{
    auto p = MakeProcessor();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool supported;
    };
    const Case cases[] = {{stereo, stereo, true}, {mono, stereo, false}, {mono, mono, false}, {stereo, mono, false}};
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.in);
        layout.outputBuses.add(c.out);
        EXPECT_EQ(p->checkBusesLayoutSupported(layout), c.supported);
    }
    EXPECT_EQ(p->getBus(true, 0)->getName(), juce::String("Zel Rotary IN"));
    EXPECT_EQ(p->getBus(false, 0)->getName(), juce::String("Zel Rotary OUT"));
}

TEST(Processor, OutOfRangeValuesAreNeitherStoredNorDispatched)
{
    auto p = MakeProcessor();
    p->prepareToPlay(44100.0, 512);
    const auto& chain = p->GetSignalChain();

    // 0.5 * 127 = 63.5 loses its fraction and reaches the DSP as 63, while the parameter itself
    // keeps 0.5.
    Param(*p, kDrive).setValue(0.5f);
    RunSilentBlock(*p);
    // NaN is in the list because every comparison with it is false: a check that only asks for
    // below 0 or above 1 would let it through.
    for (const float outside : {1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
    {
        Param(*p, kDrive).setValue(outside);
        RunSilentBlock(*p);
        EXPECT_EQ(Param(*p, kDrive).getValue(), 0.5f) << outside;
        EXPECT_EQ(chain.LastValue(kDrive), 63) << outside;
    }

    // A switch reaches the DSP as on only at 1.0.
    Param(*p, kRotaryOn).setValue(0.5f);
    RunSilentBlock(*p);
    EXPECT_FALSE(chain.RotaryOn());
    Param(*p, kRotaryOn).setValue(1.0f);
    RunSilentBlock(*p);
    EXPECT_TRUE(chain.RotaryOn());
}

TEST(Processor, ChangesFromAnotherThreadArriveInOrderAtTheNextBlock)
{
    auto p = MakeProcessor();
    p->prepareToPlay(44100.0, 512);
    const auto& chain = p->GetSignalChain();

    std::thread writer([&p] {
        for (int n = 0; n <= 127; ++n)
            Param(*p, kVolume).setValue(ToNormalisedValue(127, n));
        Param(*p, kBypass).setValue(1.0f);
        Param(*p, kBypass).setValue(0.0f);
    });
    // Joining before the block runs makes all 130 changes wait at the same time, so the result
    // does not depend on how the threads are scheduled.
    writer.join();

    // 64 is the start value: setValue by itself must not touch the signal chain, which belongs to
    // the audio side.
    EXPECT_EQ(chain.LastValue(kVolume), 64); // not before the block
    RunSilentBlock(*p);
    EXPECT_EQ(chain.LastValue(kVolume), 127);
    EXPECT_FALSE(chain.Bypassed()); // on, then off: in that order
}

TEST(Processor, BurstLargerThanTheQueueKeepsEveryFinalValue)
{
    auto p = MakeProcessor();
    p->prepareToPlay(44100.0, 512);
    const auto& chain = p->GetSignalChain();

    std::thread writer([&p] {
        // Each round gives every parameter another value than the round before, so a stale value
        // shows. In the last round parameter 1, if its maximum is 127, ends at (299 + 1) % 128 =
        // 44. Parameter 0 is left out here and in the check below.
        for (int round = 0; round < 300; ++round)
            for (int i = 1; i < kNumParams; ++i)
            {
                const int max = FxParams[i].maxValue;
                Param(*p, i).setValue(ToNormalisedValue(max, (round + i) % (max + 1)));
            }
    });
    writer.join();
    RunSilentBlock(*p);
    for (int i = 1; i < kNumParams; ++i)
        EXPECT_EQ(chain.LastValue(i), Param(*p, i).IntegerValue()) << i;
}

// The host is told how long the reverb rings for the values the parameters
// hold now. Each reverb parameter gets a value of its own, so that a value
// read from the wrong parameter shows.
TEST(Processor, TailFollowsTheReverbParameters)
{
    // Takes 127 as the maximum of every parameter set through it, so it does not suit a switch.
    auto p = MakeProcessor();
    const auto set = [&](int index, int value) { Param(*p, index).setValue(ToNormalisedValue(127, value)); };
    CZelReverb::ReverbSettings s{26, 0, 100, 40, 70, 90, 10, 110};
    set(kReverbLevel, s.level);
    set(kReverbDamp, s.damp);
    set(kReverbDiffusion, s.diffusion);
    set(kReverbPreDelay, s.preDelay);
    set(kReverbRoomSize, s.roomSize);
    set(kReverbHighShelf, s.highShelf);
    set(kReverbLowShelf, s.lowShelf);
    // Starting from 0 makes the first comparison demand a tail above zero even at decay 0; after
    // that each longer decay must give a longer tail.
    double previous = 0.0;
    for (int decay : {0, 64, 127})
    {
        SCOPED_TRACE(decay);
        set(kReverbDecay, decay);
        // Replaces the decay given at the start, so that the expected settings follow the
        // parameter.
        s.decay = decay;
        const double tail = p->getTailLengthSeconds();
        // Compared without tolerance: the integers must survive the way to a normalised value and
        // back unchanged.
        EXPECT_EQ(tail, CZelReverb::ReverbTailSeconds(s));
        EXPECT_GT(tail, previous);
        previous = tail;
    }
    set(kReverbLevel, 0);
    // With no reverb level nothing rings, whatever decay the loop left behind.
    EXPECT_EQ(p->getTailLengthSeconds(), 0.0);
}

TEST(Processor, RebuildKeepsOrReplacesTheCoreAndResendsEveryParameter)
{
    // Processor A changes its working rate with non-default settings in
    // place; processor B starts at the new rate and gets the same settings.
    // After the rebuild both must hold the same DSP state, so the same
    // input gives the same output.
    // (Noises stays at 0: the wind follows the speed range as of the last
    // speed change, which depends on the order the values arrive in.)
    const std::pair<int, int> settings[] = {{kDrive, 90},    {kSlowFast, 1},  {kReverbPreDelay, 5}, {kVolume, 100},
                                            {kCabinet, 100}, {kMicAngle, 10}, {kRotaryOn, 1}};
    auto a = MakeProcessor();
    a->prepareToPlay(44100.0, 512);
    for (auto [i, n] : settings)
        Param(*a, i).setValue(ToNormalisedValue(FxParams[i].maxValue, n));
    // Brings the settings into the signal chain at 44100 first, so that the later change of rate
    // has something to carry over.
    RunSilentBlock(*a);

    // 88200 is worked at 44100, so the core stays and only the latency of the conversion is added.
    a->prepareToPlay(88200.0, 512); // same working rate: nothing re-sent
    EXPECT_EQ(a->GetSignalChain().WorkingSampleRate(), 44100.0f);
    EXPECT_EQ(a->getLatencySamples(), a->GetSignalChain().LatencyFrames());
    EXPECT_GT(a->getLatencySamples(), 0);

    // Now the working rate itself changes. No conversion is needed at 48000, so the latency must
    // go back to 0.
    a->prepareToPlay(48000.0, 512);
    EXPECT_EQ(a->GetSignalChain().WorkingSampleRate(), 48000.0f);
    EXPECT_EQ(a->getLatencySamples(), 0);

    auto b = MakeProcessor();
    b->prepareToPlay(48000.0, 512);
    for (auto [i, n] : settings)
        Param(*b, i).setValue(ToNormalisedValue(FxParams[i].maxValue, n));

    // Checked before any block runs at the new rate, so prepareToPlay itself must have sent the
    // values again.
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(a->GetSignalChain().LastValue(i), Param(*a, i).IntegerValue()) << i;

    // B takes in its settings at the start of this block, whereas A got them during the rebuild.
    // The samples must still match exactly, and the first difference ends the test.
    auto outA = TestBlock(2048), outB = TestBlock(2048);
    RunBlock(*a, outA);
    RunBlock(*b, outB);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ(outA.getSample(ch, i), outB.getSample(ch, i)) << ch << " " << i;
}

TEST(Processor, BypassLeavesTheBufferAndTheMidiEmpty)
{
    auto p = MakeProcessor();
    p->prepareToPlay(48000.0, 512);
    // Set just before the block and in force for all of it: the very first sample must already
    // pass unchanged.
    Param(*p, kBypass).setValue(1.0f);
    auto buffer = TestBlock(480);
    const auto input = TestBlock(480);
    juce::MidiBuffer midi;
    // An event in the middle of the block must be removed under bypass too, since the plug-in
    // sends no MIDI.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 20, 5), 3);
    p->processBlock(buffer, midi);
    EXPECT_TRUE(midi.isEmpty());
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 480; ++i)
            ASSERT_EQ(buffer.getSample(ch, i), input.getSample(ch, i));
}

TEST(Processor, ProcessBlockBeforePrepareAndOddBlockSizesStayFinite)
{
    auto p = MakeProcessor();
    // The same processor goes through all the sizes without prepareToPlay ever being called. The
    // empty block has no samples to check; it only has to return.
    for (int n : {0, 1, 7, 4096})
    {
        auto buffer = TestBlock(n);
        RunBlock(*p, buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));
    }
}
