#include "MultiDrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
uint32_t Bits(float x)
{
    uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// Leaves envelope, feedback memory and filter state far from zero.
void RunHard(CMultiDrive& drive, int frames)
{
    for (int i = 0; i < frames; ++i)
        drive.Process(1.5f * std::sin(0.03f * static_cast<float>(i)));
}
} // namespace

TEST(MultiDrive, CreationEqualsDriveAndFeedbackAtZero)
{
    struct Case
    {
        float rate, attack, release, f;
    };
    const Case cases[] = {{44100.0f, 0.999304f, 0.999739f, 0.9999f}, {48000.0f, 0.999361f, 0.999760f, 0.91875f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        CMultiDrive fresh(c.rate);
        EXPECT_NEAR(fresh.Follower().Attack(), c.attack, 1e-6);
        EXPECT_NEAR(fresh.Follower().Release(), c.release, 1e-6);
        EXPECT_FLOAT_EQ(fresh.Filter().f, c.f);

        CMultiDrive set(c.rate);
        set.SetDrive(1.0f);
        set.SetFeedback(1.0f);
        RunHard(set, 100);
        set.Reset();
        set.SetDrive(0.0f);
        set.SetFeedback(0.0f);
        EXPECT_EQ(set.Enabled(), fresh.Enabled());
        EXPECT_EQ(set.PreGain(), fresh.PreGain());
        EXPECT_EQ(set.OutGain(), fresh.OutGain());
        EXPECT_EQ(set.LastOut(), fresh.LastOut());
        EXPECT_EQ(set.FeedbackGain(), fresh.FeedbackGain());
        EXPECT_EQ(set.Ceiling(), fresh.Ceiling());
        EXPECT_EQ(set.Sensitivity(), fresh.Sensitivity());
        EXPECT_EQ(set.Follower().Envelope(), fresh.Follower().Envelope());
        EXPECT_EQ(set.Filter().f, fresh.Filter().f);
        EXPECT_EQ(set.Filter().fb, fresh.Filter().fb);
    }
}

TEST(MultiDrive, DriveSetsEveryCoefficientAtBothRates)
{
    struct Case
    {
        float rate, b;
        float preGain, outGain, f, fb, ceiling, sensitivity;
    };
    const Case cases[] = {
        {44100.0f, 0.0f, 0.75f, 0.9f, 0.9999f, 0.0f, 1.0f, 0.0f},
        {44100.0f, 1.0f / 127.0f, 0.750341f, 0.896457f, 0.996850f, 1.504714f, 1.018898f, 0.220472f},
        {44100.0f, 64.0f / 127.0f, 2.146739f, 0.673228f, 0.798425f, 1.802362f, 2.209449f, 10.0f},
        {44100.0f, 1.0f, 6.25f, 0.45f, 0.6f, 2.1f, 2.5f, 10.0f},
        {48000.0f, 0.0f, 0.75f, 0.9f, 0.91875f, 0.0f, 1.0f, 0.0f},
        {48000.0f, 1.0f / 127.0f, 0.750341f, 0.896457f, 0.915856f, 0.060871f, 1.018898f, 0.220472f},
        {48000.0f, 64.0f / 127.0f, 2.146739f, 0.673228f, 0.733553f, 1.437156f, 2.209449f, 10.0f},
        {48000.0f, 1.0f, 6.25f, 0.45f, 0.55125f, 1.937048f, 2.5f, 10.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " b=" << c.b);
        CMultiDrive drive(c.rate);
        drive.SetDrive(c.b);
        EXPECT_NEAR(drive.PreGain(), c.preGain, 1e-5);
        EXPECT_NEAR(drive.OutGain(), c.outGain, 1e-5);
        EXPECT_NEAR(drive.Filter().f, c.f, 1e-5);
        EXPECT_NEAR(drive.Filter().fb, c.fb, 2e-5);
        EXPECT_NEAR(drive.Ceiling(), c.ceiling, 1e-5);
        EXPECT_NEAR(drive.Sensitivity(), c.sensitivity, 1e-5);
        EXPECT_EQ(drive.Enabled(), c.b != 0.0f);
    }
    CMultiDrive drive(44100.0f);
    drive.SetFeedback(64.0f / 127.0f);
    EXPECT_FLOAT_EQ(drive.FeedbackGain(), 32.0f / 127.0f);
}

// The step at +-1 is asymmetric: o = 1 stays on the curve, o = -1 is clipped.
TEST(MultiDrive, SaturatingCurveAroundItsLimits)
{
    struct Case
    {
        float o, s;
    };
    const float justAbove = std::nextafter(1.0f, 2.0f);
    const float justInside = std::nextafter(-1.0f, 0.0f);
    const Case cases[] = {{0.0f, 0.0f},          {0.985f, 0.970225f},  {1.0f, 0.97f},  {justAbove, 1.0f}, {5.0f, 1.0f},
                          {-0.985f, -0.970225f}, {justInside, -0.97f}, {-1.0f, -1.0f}, {-5.0f, -1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.o);
        EXPECT_NEAR(CMultiDrive::Saturate(c.o), c.s, 1e-6);
    }
    EXPECT_EQ(CMultiDrive::Saturate(justAbove), 1.0f);
    EXPECT_EQ(CMultiDrive::Saturate(-1.0f), -1.0f);
}

TEST(MultiDrive, DriveZeroPassesEveryInputBitForBit)
{
    const float inputs[] = {0.0f,
                            -0.0f,
                            1e-40f,
                            0.3f,
                            -3.7f,
                            1e30f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (float feedback : {0.0f, 64.0f / 127.0f, 1.0f})
    {
        SCOPED_TRACE(feedback);
        CMultiDrive drive(44100.0f);
        drive.SetFeedback(feedback);
        drive.SetDrive(1.0f);
        RunHard(drive, 2000);
        drive.SetDrive(0.0f);
        const float buf0 = drive.Filter().buf0, buf1 = drive.Filter().buf1;
        for (float x : inputs)
            EXPECT_EQ(Bits(drive.Process(x)), Bits(x)) << x;
        EXPECT_EQ(drive.LastOut(), 0.0f);
        EXPECT_EQ(drive.Filter().buf0, buf0);
        EXPECT_EQ(drive.Filter().buf1, buf1);
    }
}

// Drive 1 adds no colour: the response stays flat up to 10 kHz and the level
// is the small-signal gain of the curve and the two output gains.
TEST(MultiDrive, LowestDriveIsNearlyTransparent)
{
    const float rate = 44100.0f;
    double level[2] = {};
    const float freqs[2] = {100.0f, 10000.0f};
    float expected = 0.0f;
    for (int n = 0; n < 2; ++n)
    {
        CMultiDrive drive(rate);
        drive.SetDrive(1.0f / 127.0f);
        expected = drive.Ceiling() * drive.PreGain() * 1.97f * drive.OutGain() * drive.OutGain();
        double in = 0.0, out = 0.0;
        for (int i = 0; i < 44100; ++i)
        {
            const float x = 0.01f * static_cast<float>(std::sin(2.0 * M_PI * freqs[n] * i / rate));
            const float y = drive.Process(x);
            if (i >= 22050)
            {
                in += double(x) * x;
                out += double(y) * y;
            }
        }
        level[n] = std::sqrt(out / in);
    }
    EXPECT_NEAR(20.0 * std::log10(level[1] / level[0]), 0.0, 0.05);
    EXPECT_NEAR(level[0], expected, 0.01 * expected);
}

// At full Drive a loud input lifts the envelope 99 % of the way in 150 ms and
// cancels the extra gain; in silence it falls 99 % in 400 ms and the extra
// gain returns toward 2.5.
TEST(MultiDrive, EnvelopeRisesIn150MsAndFallsIn400Ms)
{
    for (float rate : {44100.0f, 48000.0f})
    {
        SCOPED_TRACE(rate);
        CMultiDrive drive(rate);
        drive.SetDrive(1.0f);
        const float mag = 0.5f * drive.Sensitivity(); // well above ceiling - 1
        int rise = 0;
        while (drive.Follower().Envelope() < 0.99f * mag && rise < 100000)
        {
            drive.Process(0.5f);
            ++rise;
        }
        EXPECT_NEAR(rise, 0.150 * rate, 2);
        // The extra gain bottoms out at 1, so the clipped input leaves the
        // stage at outGain squared with its sign intact.
        EXPECT_GE(drive.Follower().Envelope(), drive.Ceiling() - 1.0f);
        EXPECT_NEAR(drive.LastOut(), drive.OutGain() * drive.OutGain(), 1e-5f);

        const float peak = drive.Follower().Envelope();
        int fall = 0;
        while (drive.Follower().Envelope() > 0.01f * peak && fall < 100000)
        {
            drive.Process(0.0f);
            ++fall;
        }
        EXPECT_NEAR(fall, 0.400 * rate, 3);
        EXPECT_NEAR(drive.Ceiling() - drive.Follower().Envelope(), 2.45f, 0.001f);

        // A long silence leaves the envelope resting on its offset, clear of
        // the denormal range.
        for (int i = 0; i < 10 * static_cast<int>(rate); ++i)
            drive.Process(0.0f);
        EXPECT_NEAR(drive.Follower().Envelope(), 1e-8f, 1e-10f);
    }
}

// Full Tube Feedback adds half of the previous output to the input: a stage
// without feedback fed that sum by hand must follow bit for bit.
TEST(MultiDrive, TubeFeedbackAddsHalfTheLastOutput)
{
    CMultiDrive fed(44100.0f), byHand(44100.0f);
    fed.SetDrive(0.5f);
    byHand.SetDrive(0.5f);
    fed.SetFeedback(1.0f);
    for (int i = 0; i < 2000; ++i)
    {
        const float x = 0.7f * std::sin(0.02f * static_cast<float>(i));
        const float u = x + fed.LastOut() * 0.5f;
        ASSERT_EQ(fed.Process(x), byHand.Process(u)) << i;
    }
    EXPECT_NE(fed.LastOut(), 0.0f);
}

TEST(MultiDrive, OnlyDriveZeroClearsEnvelopeAndFeedbackMemory)
{
    CMultiDrive drive(48000.0f);
    drive.SetDrive(1.0f);
    drive.SetFeedback(1.0f);
    RunHard(drive, 3000);
    const float envelope = drive.Follower().Envelope(), lastOut = drive.LastOut();
    ASSERT_NE(envelope, 0.0f);
    ASSERT_NE(lastOut, 0.0f);

    drive.SetDrive(64.0f / 127.0f);
    EXPECT_EQ(drive.Follower().Envelope(), envelope);
    EXPECT_EQ(drive.LastOut(), lastOut);

    const float buf0 = drive.Filter().buf0, buf1 = drive.Filter().buf1;
    drive.SetDrive(0.0f);
    EXPECT_EQ(drive.Follower().Envelope(), 0.0f);
    EXPECT_EQ(drive.LastOut(), 0.0f);
    EXPECT_EQ(drive.Filter().buf0, buf0); // the filter remembers the last run
    EXPECT_EQ(drive.Filter().buf1, buf1);

    // Switching on again finds nothing to clear (a stage that is off keeps
    // no envelope or feedback memory) and leaves the filter's memory alone.
    drive.SetDrive(1.0f);
    EXPECT_EQ(drive.Follower().Envelope(), 0.0f);
    EXPECT_EQ(drive.LastOut(), 0.0f);
    EXPECT_EQ(drive.Filter().buf0, buf0);
    EXPECT_EQ(drive.Filter().buf1, buf1);
}

TEST(MultiDrive, ExtremeInputAndFullFeedbackStayBounded)
{
    CMultiDrive drive(44100.0f);
    drive.SetDrive(1.0f);
    drive.SetFeedback(1.0f);
    for (int i = 0; i < 50000; ++i)
    {
        const float x = (i / (1 + i % 50)) % 2 ? 1e30f : -1e30f;
        const float y = drive.Process(x);
        ASSERT_TRUE(std::isfinite(y)) << i;
        ASSERT_LT(std::fabs(y), 1.0f) << i;
    }
}
