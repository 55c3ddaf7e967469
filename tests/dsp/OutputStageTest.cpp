#include "OutputStage.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// One frame through the stage.
void Process(COutputStage& stage, float& l, float& r)
{
    const float gain = stage.NextGain();
    COutputStage::Limit(&l, &r, &gain, 1);
}

// A stage whose smoothing has come to rest at the given Volume value.
COutputStage SettledAt(int volume)
{
    COutputStage stage;
    stage.SetVolume(static_cast<float>(volume) / 127.0f);
    for (int i = 0; i < 20000; ++i)
    {
        float l = 0.0f, r = 0.0f;
        Process(stage, l, r);
    }
    return stage;
}
} // namespace

TEST(OutputStage, VolumeLawIsEqualPower)
{
    struct Case
    {
        int volume;
        float gain;
    };
    const Case cases[] = {{0, 0.0f}, {1, 0.000153f}, {32, 0.148640f}, {64, 0.506184f}, {96, 0.860052f}, {127, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        COutputStage stage;
        stage.SetVolume(static_cast<float>(c.volume) / 127.0f);
        EXPECT_NEAR(stage.TargetGain(), c.gain, 1e-6);
    }
    COutputStage stage;
    stage.SetVolume(1.0f);
    EXPECT_EQ(stage.TargetGain(), 1.0f);
}

TEST(OutputStage, FreshStageFadesIn)
{
    COutputStage stage;
    EXPECT_EQ(stage.TargetGain(), 0.49999997f);
    EXPECT_EQ(stage.SmoothedGain(), 0.0f);
    float l = 1.0f, r = -1.0f;
    Process(stage, l, r);
    EXPECT_NEAR(l, 0.75f * 0.0050009f, 1e-6); // one hundredth of the way to 0.5
    EXPECT_EQ(r, -l);
}

// The denormal offset makes the gain rest 0.000099 above its target.
TEST(OutputStage, GainSettlesJustAboveTheTarget)
{
    struct Case
    {
        int volume;
        float settled;
    };
    const Case cases[] = {{0, 0.000099f}, {64, 0.506283f}, {127, 1.000086f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(SettledAt(c.volume).SmoothedGain(), c.settled, 1.5e-6);
    }
}

TEST(OutputStage, VolumeZeroLeavesFullScaleAtAbout83DbDown)
{
    COutputStage stage = SettledAt(0);
    float l = 1.0f, r = -1.0f;
    Process(stage, l, r);
    EXPECT_NEAR(20.0 * std::log10(l), -82.6, 0.1);
    EXPECT_EQ(r, -l);
}

// One step of about 1 % per processed frame: 99 % of a jump after ~458 frames,
// with no frame moving more than 1 % of the distance.
TEST(OutputStage, VolumeJumpIsSmoothedOverAbout458Frames)
{
    COutputStage stage = SettledAt(0);
    const float from = stage.SmoothedGain();
    const float to = SettledAt(127).SmoothedGain();
    stage.SetVolume(1.0f);
    int frames = 0;
    float prev = from;
    while (stage.SmoothedGain() - from < 0.99f * (to - from) && frames < 1000)
    {
        float l = 0.3f, r = 0.3f;
        Process(stage, l, r);
        ASSERT_GT(stage.SmoothedGain(), prev);
        ASSERT_LE(stage.SmoothedGain() - prev, 0.0101f * (to - from));
        prev = stage.SmoothedGain();
        ++frames;
    }
    EXPECT_NEAR(frames, 458, 1);
}

TEST(OutputStage, FullVolumeLimitsExactlyToFullScale)
{
    COutputStage stage = SettledAt(127);
    const float inputs[] = {2.0f, 2.5f, 1e30f, FLT_MAX};
    for (float x : inputs)
    {
        SCOPED_TRACE(x);
        float l = x, r = -x;
        Process(stage, l, r);
        EXPECT_EQ(l, 1.0f);
        EXPECT_EQ(r, -1.0f);
    }
}

// The curve must rise monotonically from -1 to 1 with small-signal gain
// 0.75 x smoothedGain; a wrong power or sign breaks one of the two.
TEST(OutputStage, LimiterCurveIsMonotoneAndBounded)
{
    COutputStage stage = SettledAt(127);
    const float gain = stage.SmoothedGain();
    float prev = -2.0f;
    for (int i = -4000; i <= 4000; ++i)
    {
        const float x = static_cast<float>(i) * 0.001f;
        COutputStage probe = stage;
        float l = x, r = x;
        Process(probe, l, r);
        ASSERT_GE(l, prev) << x;
        ASSERT_LE(std::fabs(l), 1.0f) << x;
        prev = l;
    }
    float l = 0.001f, r = -0.001f;
    Process(stage, l, r);
    EXPECT_NEAR(l, 0.75f * gain * 0.001f, 1e-9);
}
