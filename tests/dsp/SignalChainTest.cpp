#include "SignalChain.h"

#include <gtest/gtest.h>

#include <vector>

using namespace NALU52param;

namespace
{
struct RateRow
{
    double hostRate;
    float working;
    int skip;
};

const RateRow kRateTable[] = {
    {44100.0, 44100.0f, 0},  {48000.0, 48000.0f, 0},  {88200.0, 44100.0f, 1},
    {96000.0, 48000.0f, 1},  {176400.0, 44100.0f, 3}, {192000.0, 48000.0f, 3},
    {352800.0, 44100.0f, 7}, {384000.0, 48000.0f, 7}, {50000.0, 44100.0f, 0},
    {64000.0, 44100.0f, 0},  {22050.0, 44100.0f, -1}, {32000.0, 44100.0f, -1},
};

// A chain as the processor leaves it after construction: a core for 44100
// and every parameter at its table default.
struct ReadyChain
{
    SignalChain chain;
    ReadyChain()
    {
        chain.CreateDSPCore(44100.0f);
        chain.dspBusy = false;
        for (int i = 0; i < kNumParams; ++i)
            chain.SetParameter(i, FxParams[i].defaultValue);
    }
};

std::vector<float> Ramp(int n, float scale)
{
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] = scale * static_cast<float>((i * 37) % 101 - 50) / 50.0f;
    return v;
}
} // namespace

TEST(WorkingRate, EveryRowOfTheRateTable)
{
    for (const auto& row : kRateTable)
    {
        SCOPED_TRACE(row.hostRate);
        EXPECT_EQ(SignalChain::ChooseWorkingRate(row.hostRate), row.working);
        EXPECT_EQ(SignalChain::SkipCountFor(row.hostRate, row.working), row.skip);
    }
}

TEST(WorkingRate, CoreIsKeptOrRebuiltAsTheRateRequires)
{
    ReadyChain r;
    auto* core = r.chain.rotary.get();
    EXPECT_FALSE(r.chain.Prepare(88200.0)); // same working rate: kept
    EXPECT_EQ(r.chain.rotary.get(), core);
    EXPECT_EQ(r.chain.skipCount, 1);
    EXPECT_FALSE(r.chain.Prepare(44100.0));
    EXPECT_EQ(r.chain.skipCount, 0);
    EXPECT_TRUE(r.chain.Prepare(96000.0)); // 48000: rebuilt
    EXPECT_EQ(r.chain.workingSampleRate, 48000.0f);
    EXPECT_EQ(r.chain.skipCount, 1);
    EXPECT_FALSE(r.chain.dspBusy.load());
    EXPECT_TRUE(r.chain.Prepare(44100.0));
    EXPECT_EQ(r.chain.workingSampleRate, 44100.0f);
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
        {kDrive, 128, false}, {37, 0, false}, {-1, 0, false}, {kVolume, -3, false},
        {kDrive, 127, true},  {kBypass, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.index << "=" << c.value);
        EXPECT_EQ(r.chain.SetParameter(c.index, c.value), c.dispatched);
    }
    r.chain.dspBusy = true;
    EXPECT_FALSE(r.chain.SetParameter(kBypass, 1));
    EXPECT_FALSE(r.chain.bypassed);
}

TEST(SetParameterGuards, SwitchesAndLastValues)
{
    ReadyChain r;
    EXPECT_TRUE(r.chain.rotaryOn);
    r.chain.SetParameter(kRotaryOn, 0);
    EXPECT_FALSE(r.chain.rotaryOn);
    r.chain.SetParameter(kRunStop, 1);
    EXPECT_FALSE(r.chain.running);
    r.chain.SetParameter(kSlowFast, 1);
    EXPECT_EQ(r.chain.selectedSpeed, CZelRotaryFx::kSpeedFast);
    r.chain.SetParameter(kBassSlow, 200); // ignored, but remembered as sent
    EXPECT_EQ(r.chain.LastValue(kBassSlow), 200);
}

TEST(BlockLoop, BypassLeavesTheBufferUntouched)
{
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        ReadyChain r;
        r.chain.Prepare(rate);
        for (int i = 0; i < kNumParams; ++i)
            r.chain.SetParameter(i, FxParams[i].defaultValue);
        r.chain.SetParameter(kBypass, 1);
        auto left = Ramp(513, 0.9f), right = Ramp(513, -0.7f);
        const auto inL = left, inR = right;
        r.chain.ProcessBlock(left.data(), right.data(), 513);
        EXPECT_EQ(left, inL);
        EXPECT_EQ(right, inR);
    }
}

TEST(BlockLoop, HighRatesPassTheOddFramesThrough)
{
    ReadyChain r;
    r.chain.Prepare(96000.0);
    for (int i = 0; i < kNumParams; ++i)
        r.chain.SetParameter(i, FxParams[i].defaultValue);
    for (int block = 0; block < 3; ++block)
    {
        auto left = Ramp(257, 0.5f), right = Ramp(257, 0.25f);
        const auto inL = left, inR = right;
        r.chain.ProcessBlock(left.data(), right.data(), 257);
        for (size_t i = 1; i < left.size(); i += 2)
        {
            EXPECT_EQ(left[i], inL[i]) << i;
            EXPECT_EQ(right[i], inR[i]) << i;
        }
    }
}

TEST(BlockLoop, BusyCoreGivesSilenceOnProcessedFramesOnly)
{
    ReadyChain r;
    r.chain.Prepare(88200.0);
    r.chain.dspBusy = true;
    auto left = Ramp(64, 0.5f), right = Ramp(64, 0.3f);
    const auto inL = left;
    r.chain.ProcessBlock(left.data(), right.data(), 64);
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_EQ(left[i], i % 2 == 0 ? 0.0f : inL[i]) << i;
    float horn, bass;
    EXPECT_FALSE(r.chain.GetRotorPhases(horn, bass));
}

TEST(BlockLoop, EmptyBlockIsHarmless)
{
    ReadyChain r;
    r.chain.ProcessBlock(nullptr, nullptr, 0);
}

TEST(BlockLoop, RatesBelowTheWorkingRateProcessEveryFrame)
{
    // skipCount is -1 here: every frame is processed, none passed through.
    for (double rate : {22050.0, 32000.0})
    {
        ReadyChain r;
        r.chain.Prepare(rate);
        EXPECT_EQ(r.chain.skipCount, -1);
        auto left = Ramp(300, 0.5f), right = Ramp(300, 0.3f);
        const auto inL = left;
        r.chain.ProcessBlock(left.data(), right.data(), 300);
        int changed = 0;
        for (size_t i = 0; i < left.size(); ++i)
            changed += left[i] != inL[i];
        EXPECT_GT(changed, 290) << rate;
    }
}
