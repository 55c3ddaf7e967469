// The processor driven at the edges of what a host may do: any block size,
// repeated or missing preparation, the host's own bypass, garbage in the
// input, a long random-parameter run and many instances.
#include "AudioChecks.h"
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <random>
#include <thread>

using namespace NALU52param;
using AudioChecks::CountBadSamples;
using AudioChecks::FillInput;
using AudioChecks::Peak;

namespace
{
std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor()
{
    return std::make_unique<ZelRotaryAudioProcessor>(juce::String("/nonexistent/zel-test/"));
}

void SetInteger(ZelRotaryAudioProcessor& p, int index, int n)
{
    Param(p, index).setValue(ToNormalisedValue(FxParams[index].maxValue, n));
}

// Runs one block of the test input; returns the number of bad samples.
int RunBlock(ZelRotaryAudioProcessor& p, int numSamples, int64_t& position)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    FillInput(buffer, position);
    position += numSamples;
    juce::MidiBuffer midi;
    p.processBlock(buffer, midi);
    return CountBadSamples(buffer);
}

bool EveryDspValueIsTheParameters(const ZelRotaryAudioProcessor& p)
{
    for (int i = 0; i < kNumParams; ++i)
        if (p.GetSignalChain().LastValue(i) != Param(p, i).IntegerValue())
            return false;
    return true;
}

// Every kind of host rate: the two working rates, their multiples that the
// half-band stages convert, and rates for the fractional resampler.
constexpr double kHostRates[] = {44100.0,  48000.0,  88200.0, 96000.0, 176400.0, 192000.0,
                                 352800.0, 384000.0, 8000.0,  22050.0, 32000.0,  64000.0};

// The loop's highest-gain corner: full drive and volume, horn braked at
// rest, full treble, close microphones, no Doppler smearing.
constexpr std::pair<int, int> kHottestSettings[] = {
    {kTubeFeedback, 127}, {kDrive, 127},          {kVolume, 127},   {kBalance, 127}, {kMicDistance, 0},
    {kMicAngle, 0},       {kDopplerIntensity, 0}, {kHornEq, 127},   {kFrontStop, 0}, {kRunStop, 1},
    {kReverbLevel, 127},  {kReverbDecay, 127},    {kReverbDamp, 0}, {kRotaryOn, 1},  {kBypass, 0}};
} // namespace

TEST(HostContract, AnyBlockSizeAtAnyRateStaysBounded)
{
    // A changing sequence of block sizes, from none to 65536 frames, on a
    // processor that was never prepared and at every kind of rate.
    const int sizes[] = {0, 1, 7, 4096, 65536, 1, 0, 513, 7, 65536, 2, 4096};
    std::vector<double> rates = {0.0};
    rates.insert(rates.end(), std::begin(kHostRates), std::end(kHostRates));
    for (double rate : rates)
    {
        SCOPED_TRACE(rate);
        auto p = MakeProcessor();
        if (rate > 0.0)
            p->prepareToPlay(rate, 512);
        SetInteger(*p, kSlowFast, 1);
        SetInteger(*p, kDrive, 100);
        int64_t position = 0;
        for (int n : sizes)
            ASSERT_EQ(RunBlock(*p, n, position), 0) << n;
    }
}

TEST(HostContract, PreparingTwiceKeepsTheCoreAndTheValues)
{
    for (double rate : kHostRates)
    {
        SCOPED_TRACE(rate);
        auto p = MakeProcessor();
        p->prepareToPlay(rate, 512);
        SetInteger(*p, kReverbPreDelay, 100);
        int64_t position = 0;
        RunBlock(*p, 256, position);
        const auto* core = p->GetSignalChain().Reverb();

        p->prepareToPlay(rate, 512);
        p->prepareToPlay(rate, 4096);
        EXPECT_EQ(p->GetSignalChain().Reverb(), core);
        EXPECT_TRUE(EveryDspValueIsTheParameters(*p));
        EXPECT_EQ(RunBlock(*p, 4096, position), 0);
    }
}

TEST(HostContract, HostBypassPassesTheBlockAndKeepsPendingChanges)
{
    auto p = MakeProcessor();
    p->prepareToPlay(44100.0, 512);

    juce::AudioBuffer<float> buffer(2, 512), input(2, 512);
    FillInput(buffer, 0);
    input.makeCopyOf(buffer);
    juce::MidiBuffer midi;
    const juce::uint8 volume[] = {0xB0, 7, 127};
    midi.addEvent(volume, 3, 0);

    // A change from the host's automation thread while the host bypasses us.
    std::thread([&p] { SetInteger(*p, kDrive, 90); }).join();
    p->processBlockBypassed(buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(buffer.getSample(ch, i), input.getSample(ch, i));
    EXPECT_EQ(Param(*p, kVolume).IntegerValue(), 64); // MIDI was not acted on

    int64_t position = 0;
    EXPECT_EQ(RunBlock(*p, 512, position), 0);
    EXPECT_EQ(p->GetSignalChain().LastValue(kDrive), 90);
}

TEST(HostContract, RateChangesBetweenBlocksReportTheirLatency)
{
    // The host switches rates between blocks, as when a session's rate is
    // changed during playback; the latency it is told follows every switch.
    auto p = MakeProcessor();
    SetInteger(*p, kSlowFast, 1);
    SetInteger(*p, kDrive, 100);
    int64_t position = 0;
    for (double rate : {96000.0, 32000.0, 96000.0, 44100.0, 384000.0, 8000.0, 48000.0, 22050.0, 176400.0, 64000.0})
    {
        SCOPED_TRACE(rate);
        p->prepareToPlay(rate, 512);
        EXPECT_EQ(p->getLatencySamples(), p->GetSignalChain().LatencyFrames());
        EXPECT_EQ(p->getLatencySamples() == 0, rate == 44100.0 || rate == 48000.0);
        for (int n : {0, 1, 513, 4096})
            ASSERT_EQ(RunBlock(*p, n, position), 0) << n;
        juce::AudioBuffer<float> last(2, 4096);
        FillInput(last, position);
        juce::MidiBuffer midi;
        p->processBlock(last, midi);
        EXPECT_GT(Peak(last), 0.01f);
    }
}

TEST(HostContract, BypassIsTheInputDelayedByTheReportedLatency)
{
    // Bit for bit, so that the host's delay compensation lines a bypassed
    // track up with the others: through BYPASS, and through the host's own
    // bypass where it has one apart from BYPASS (an LV2 host's enabled port).
    for (const bool hostBypass : {false, true})
        for (double rate : kHostRates)
        {
            SCOPED_TRACE(testing::Message() << rate << (hostBypass ? " host bypass" : " BYPASS"));
            auto p = MakeProcessor();
            p->prepareToPlay(rate, 512);
            if (!hostBypass)
                SetInteger(*p, kBypass, 1);
            const int latency = p->getLatencySamples();
            juce::AudioBuffer<float> input(2, 1214), output(2, 1214);
            FillInput(input, 0);
            output.makeCopyOf(input);
            juce::MidiBuffer midi;
            int done = 0;
            for (int n : {100, 1, 0, 700, 413})
            {
                juce::AudioBuffer<float> block(output.getArrayOfWritePointers(), 2, done, n);
                if (hostBypass)
                    p->processBlockBypassed(block, midi);
                else
                    p->processBlock(block, midi);
                done += n;
            }
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < done; ++i)
                    ASSERT_EQ(output.getSample(ch, i), i < latency ? 0.0f : input.getSample(ch, i - latency)) << i;
        }
}

TEST(HostContract, RestoredStateSoundsTheSameAtEveryRate)
{
    // A processor given another's state and one given the same values one by
    // one render the same bits at every rate, through the conversion too.
    const std::pair<int, int> settings[] = {{kDrive, 70}, {kSlowFast, 1}, {kReverbLevel, 100}, {kMicAngle, 30}};
    for (double rate : kHostRates)
    {
        SCOPED_TRACE(rate);
        auto source = MakeProcessor();
        for (auto [i, n] : settings)
            SetInteger(*source, i, n);
        juce::MemoryBlock state;
        source->getStateInformation(state);

        auto restored = MakeProcessor(), set = MakeProcessor();
        restored->prepareToPlay(rate, 512);
        restored->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        set->prepareToPlay(rate, 512);
        for (auto [i, n] : settings)
            SetInteger(*set, i, n);

        juce::AudioBuffer<float> a(2, 3000), b(2, 3000);
        FillInput(a, 0);
        b.makeCopyOf(a);
        juce::MidiBuffer midi;
        restored->processBlock(a, midi);
        set->processBlock(b, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 3000; ++i)
                ASSERT_EQ(a.getSample(ch, i), b.getSample(ch, i)) << ch << " " << i;
    }
}

TEST(HostContract, NonFiniteInputNeverLeavesThePluginAndSoundRecovers)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Garbage
    {
        const char* name;
        float left, right;
        int every;
    };
    const Garbage cases[] = {{"NaN both", kNaN, kNaN, 1},       {"+inf left", kInf, 0.0f, 1},
                             {"-inf right", 0.0f, -kInf, 1},    {"inf - inf", kInf, -kInf, 1},
                             {"one NaN in 97", kNaN, 0.5f, 97}, {"max float", 3.4e38f, 3.4e38f, 1}};
    for (double rate : {44100.0, 48000.0, 96000.0, 32000.0})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << rate << " " << c.name);
            auto p = MakeProcessor();
            p->prepareToPlay(rate, 512);
            SetInteger(*p, kDrive, 100);
            SetInteger(*p, kTubeFeedback, 64);
            SetInteger(*p, kNoises, 127);
            int64_t position = 0;
            for (int block = 0; block < 20; ++block)
                ASSERT_EQ(RunBlock(*p, 512, position), 0);

            juce::AudioBuffer<float> buffer(2, 512);
            juce::MidiBuffer midi;
            for (int block = 0; block < 40; ++block)
            {
                FillInput(buffer, position);
                position += 512;
                for (int i = 0; i < 512; i += c.every)
                {
                    buffer.setSample(0, i, c.left);
                    buffer.setSample(1, i, c.right);
                }
                p->processBlock(buffer, midi);
                ASSERT_EQ(CountBadSamples(buffer), 0) << block;
            }

            // A second of clean input later the model makes sound again.
            for (int block = 0; block < 86; ++block)
                ASSERT_EQ(RunBlock(*p, 512, position), 0);
            juce::AudioBuffer<float> after(2, 4096);
            FillInput(after, position);
            p->processBlock(after, midi);
            EXPECT_GT(Peak(after), 0.01f);
        }
}

TEST(HostContract, TenMinutesOfRandomParametersStayFiniteAndBounded)
{
    // Every parameter moved at random, with its extremes favoured, in blocks
    // of random size; every fifth second the hottest settings are held for
    // two seconds and the input is a full-scale square wave.
    auto p = MakeProcessor();
    p->prepareToPlay(44100.0, 4096);
    std::mt19937 rng(20240611);
    auto pick = [&rng](int max) {
        switch (rng() % 4)
        {
        case 0: return 0;
        case 1: return max;
        default: return static_cast<int>(rng() % static_cast<unsigned>(max + 1));
        }
    };

    constexpr int64_t kFrames = 10 * 60 * 44100;
    constexpr int64_t kPhase = 5 * 44100;
    juce::AudioBuffer<float> buffer(2, 2048);
    juce::MidiBuffer midi;
    int64_t bad = 0;
    for (int64_t position = 0; position < kFrames;)
    {
        const int n = 1 + static_cast<int>(rng() % 2048);
        const bool hot = position % kPhase < 2 * 44100;
        if (hot)
            for (auto [i, v] : kHottestSettings)
                SetInteger(*p, i, v);
        for (int changes = static_cast<int>(rng() % 4); changes > 0; --changes)
        {
            const int i = static_cast<int>(rng() % kNumParams);
            // BYPASS on passes the input, which tests nothing: rarely.
            SetInteger(*p, i, i == kBypass ? static_cast<int>(rng() % 16 == 0) : pick(FxParams[i].maxValue));
        }

        buffer.setSize(2, n, false, false, true);
        FillInput(buffer, position);
        if (hot)
            for (int i = 0; i < n; ++i)
            {
                const float square = (position + i) / 50 % 2 ? 1.0f : -1.0f;
                buffer.setSample(0, i, square);
                buffer.setSample(1, i, square);
            }
        p->processBlock(buffer, midi);
        bad += CountBadSamples(buffer);
        position += n;
    }
    EXPECT_EQ(bad, 0);
}

TEST(HostContract, AThousandInstancesComeAndGo)
{
    for (int i = 0; i < 1000; ++i)
    {
        auto p = MakeProcessor();
        if (i % 10 == 0)
        {
            p->prepareToPlay(i % 20 == 0 ? 48000.0 : 44100.0, 64);
            int64_t position = 0;
            ASSERT_EQ(RunBlock(*p, 64, position), 0);
        }
    }
}

// Hosts get one bypass: BYPASS itself, in every format but LV2, whose
// wrapper would write its enabled port into a declared bypass every block.
TEST(HostContract, BypassIsTheHostsBypassExceptInLv2)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        bool declared;
    };
    const Case cases[] = {
        {juce::AudioProcessor::wrapperType_VST3, true},
        {juce::AudioProcessor::wrapperType_Standalone, true},
        {juce::AudioProcessor::wrapperType_Undefined, true},
        {juce::AudioProcessor::wrapperType_LV2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::AudioProcessor::getWrapperTypeDescription(c.wrapper));
        juce::AudioProcessor::setTypeOfNextNewPlugin(c.wrapper);
        auto p = MakeProcessor();
        juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
        EXPECT_EQ(p->getBypassParameter(), c.declared ? p->getParameters()[kBypass] : nullptr);
    }
}

// After ForgetHistory (an LV2 host's activate) the plug-in sounds exactly as
// a new instance with the same values, whatever it processed before: at the
// rate the core was made for and at one that rebuilt it.
TEST(HostContract, ForgettingHistorySoundsLikeANewInstance)
{
    for (const double rate : {44100.0, 48000.0})
    {
        SCOPED_TRACE(rate);
        auto fresh = MakeProcessor();
        auto used = MakeProcessor();
        fresh->prepareToPlay(rate, 512);
        used->prepareToPlay(rate, 512);
        int64_t position = 0;
        for (int block = 0; block < 8; ++block)
            RunBlock(*used, 512, position);
        used->ForgetHistory();

        juce::AudioBuffer<float> a(2, 4096), b(2, 4096);
        FillInput(a, 0);
        b.makeCopyOf(a);
        juce::MidiBuffer midi;
        fresh->processBlock(a, midi);
        used->processBlock(b, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4096; ++i)
                ASSERT_EQ(a.getSample(ch, i), b.getSample(ch, i)) << "channel " << ch << " frame " << i;
    }
}
