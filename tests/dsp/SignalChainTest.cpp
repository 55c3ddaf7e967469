/*
 * Drives a SignalChain through its public calls: the first tests check when Prepare rebuilds the
 * rotary core and which SetParameter calls take effect, the rest what ProcessBlock writes. Every
 * test starts from a new ReadyChain, and the tests that loop over rates build one per rate, so no
 * state passes from one to the next. HoldBusy appears twice, to show that parameter changes and
 * audio both give way while the core is held.
 */
#include "SignalChain.h"
#include "params/ParamTables.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NALU52param;

namespace
{
// A chain as the processor leaves it after construction: a core for 44100
// and every parameter at its table default.
struct ReadyChain
{
    SignalChain chain;
    ReadyChain() { StartAtDefaults(chain); }
};

// Steps of 37 modulo 101 make neighbouring samples jump by 37 or -64 units of scale / 50, so an
// output one frame too late or too early cannot match. Index 0 gives -scale, index 1 gives -0.26 *
// scale.
std::vector<float> Ramp(int n, float scale)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = scale * static_cast<float>((i * 37) % 101 - 50) / 50.0f;
    return v;
}
} // namespace

TEST(WorkingRate, CoreIsKeptOrRebuiltAsTheRateRequires)
{
    ReadyChain r;
    auto* core = r.chain.Rotary();
    EXPECT_FALSE(r.chain.Prepare(88200.0)); // same working rate: kept
    EXPECT_EQ(r.chain.Rotary(), core);
    EXPECT_GT(r.chain.LatencyFrames(), 0);
    EXPECT_FALSE(r.chain.Prepare(22050.0));
    EXPECT_EQ(r.chain.Rotary(), core);
    EXPECT_FALSE(r.chain.Prepare(44100.0));
    EXPECT_EQ(r.chain.LatencyFrames(), 0);
    // Comparing pointers would prove nothing here, since a new core may get the old one's address;
    // the return value and the working rate show the rebuild.
    EXPECT_TRUE(r.chain.Prepare(96000.0)); // 48000: rebuilt
    EXPECT_EQ(r.chain.WorkingSampleRate(), 48000.0f);
    EXPECT_FALSE(r.chain.Prepare(32000.0));
    EXPECT_FALSE(r.chain.DspBusy());
    EXPECT_TRUE(r.chain.Prepare(44100.0));
    EXPECT_EQ(r.chain.WorkingSampleRate(), 44100.0f);
}

TEST(SetParameterGuards, IgnoredCallsChangeNothing)
{
    ReadyChain r;
    struct Case
    {
        int index, value;
        bool dispatched;
    };
    const Case cases[] = {
        {kDrive, 128, false}, {37, 0, false},      {-1, 0, false},
        {kVolume, -3, false}, {kDrive, 127, true}, {kBypass, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.index << "=" << c.value);
        EXPECT_EQ(r.chain.SetParameter(c.index, c.value), c.dispatched);
    }
    // kBypass was accepted in the table above, so the refusal below comes from the hold.
    const auto busy = r.chain.HoldBusy();
    EXPECT_FALSE(r.chain.SetParameter(kBypass, 1));
    EXPECT_FALSE(r.chain.Bypassed());
}

TEST(SetParameterGuards, SwitchesAndLastValues)
{
    ReadyChain r;
    EXPECT_TRUE(r.chain.RotaryOn());
    r.chain.SetParameter(kRotaryOn, 0);
    EXPECT_FALSE(r.chain.RotaryOn());
    r.chain.SetParameter(kRunStop, 1);
    EXPECT_FALSE(r.chain.Running());
    r.chain.SetParameter(kSlowFast, 1);
    EXPECT_EQ(r.chain.SelectedSpeed(), CZelRotaryFx::kSpeedFast);
    r.chain.SetParameter(kBassSlow, 200); // ignored, but remembered as sent
    EXPECT_EQ(r.chain.LastValue(kBassSlow), 200);
}

TEST(BlockLoop, BypassGivesTheInputDelayedByTheLatency)
{
    // Untouched where there is no latency; elsewhere the input exactly,
    // LatencyFrames() later, across blocks of any length.
    for (double rate : {44100.0, 48000.0, 96000.0, 384000.0, 32000.0, 22050.0, 8000.0})
    {
        SCOPED_TRACE(rate);
        ReadyChain r;
        r.chain.Prepare(rate);
        // Prepare may have built a new core, so all parameters are sent again. Bypass is set after
        // this loop, which would otherwise put it back to its default.
        for (int i = 0; i < kNumParams; ++i)
            r.chain.SetParameter(i, FxParams[i].defaultValue);
        r.chain.SetParameter(kBypass, 1);
        const int latency = r.chain.LatencyFrames();
        auto left = Ramp(3000, 0.9f), right = Ramp(3000, -0.7f);
        const auto inL = left, inR = right;
        int done = 0;
        // The lengths add up to the 3000 frames of the buffers and include an empty block.
        for (int n : {513, 1, 0, 7, 2048, 431})
        {
            r.chain.ProcessBlock(left.data() + done, right.data() + done, n);
            done += n;
        }
        for (int i = 0; i < done; ++i)
        {
            ASSERT_EQ(left[static_cast<size_t>(i)], i < latency ? 0.0f : inL[static_cast<size_t>(i - latency)]) << i;
            ASSERT_EQ(right[static_cast<size_t>(i)], i < latency ? 0.0f : inR[static_cast<size_t>(i - latency)]) << i;
        }
    }
}

TEST(BlockLoop, BusyCoreGivesSilence)
{
    for (double rate : {44100.0, 88200.0, 32000.0})
    {
        ReadyChain r;
        r.chain.Prepare(rate);
        const auto busy = r.chain.HoldBusy();
        auto left = Ramp(64, 0.5f), right = Ramp(64, 0.3f);
        r.chain.ProcessBlock(left.data(), right.data(), 64);
        EXPECT_EQ(left, std::vector<float>(64, 0.0f)) << rate;
        EXPECT_EQ(right, std::vector<float>(64, 0.0f)) << rate;
        float horn, bass;
        EXPECT_FALSE(r.chain.GetRotorPhases(horn, bass));
    }
}

TEST(BlockLoop, EmptyBlockIsHarmless)
{
    ReadyChain r;
    // No expectation is needed: with 0 frames the null pointers must not be read, and returning is
    // the pass.
    r.chain.ProcessBlock(nullptr, nullptr, 0);
}
