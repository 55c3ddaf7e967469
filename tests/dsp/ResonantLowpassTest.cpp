/*
 * Checks a resonant low-pass filter, both through its coefficients f and fb and through its
 * output. SetCoefficients must derive the pair without touching the state in buf0 and buf1, while
 * Reset must clear that state and leave the pair alone. The tests between them feed constants and
 * steps to pin the resting level and the effect of resonance.
 */
#include "ResonantLowpass.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ResonantLowpass, CoefficientsAreLimitedAndScaledToTheWorkingRate)
{
    struct Case
    {
        float k, q, rateScale, f, fb;
    };
    // Scaling comes before limiting: in the last row 2.0 * 0.91875 = 1.8375 is cut to 0.9999, and
    // fb = 0.5 / 0.0001 + 0.5 = 5000.5.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 0.9999f, 0.0f},        // upper limit at 44100
        {0.00001f, 0.0f, 1.0f, 0.0001f, 0.0f},    // lower limit
        {-1.0f, 0.3f, 1.0f, 0.0001f, 0.6000300f}, // raised first, fb from the limited f
        {0.1f, 0.0f, 0.91875f, 0.091875f, 0.0f},  // 48000
        {1.0f, 0.0f, 0.91875f, 0.91875f, 0.0f},   // k = 1 at 48000 stays below the limit
        {0.5f, 0.5f, 1.0f, 0.5f, 1.5f},           // q / (1 - f) + q
        {2.0f, 0.5f, 0.91875f, 0.9999f, 5000.5f}, // limited above, huge resonance gain
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "k=" << c.k << " q=" << c.q << " scale=" << c.rateScale);
        CResonantLowpass lp;
        lp.buf0 = 0.25f;
        lp.buf1 = -0.5f;
        lp.SetCoefficients(c.k, c.q, c.rateScale);
        EXPECT_FLOAT_EQ(lp.f, c.f);
        // The tolerance grows with fb because 1 - f loses float precision as f nears 1, and the
        // division magnifies that error.
        EXPECT_NEAR(lp.fb, c.fb, 1e-6 + 1e-3 * c.fb);
        EXPECT_EQ(lp.buf0, 0.25f); // the state survives a coefficient change
        EXPECT_EQ(lp.buf1, -0.5f);
    }
}

TEST(ResonantLowpass, ConstantInputSettlesAtInputPlusOffsetWhateverTheResonance)
{
    for (float q : {0.0f, 0.3f, 0.6f})
        for (float x : {0.0f, 0.25f, -0.7f})
        {
            SCOPED_TRACE(testing::Message() << "q=" << q << " x=" << x);
            CResonantLowpass lp(0.2f, q, 1.0f);
            float y = 0.0f;
            for (int i = 0; i < 20000; ++i)
                y = lp.Process(x);
            // Only x = 0 is tight enough, at 1e-12, to prove the 1e-8 offset; at 0.25 the
            // allowance is already 2.5e-7.
            EXPECT_NEAR(y, x + 1e-8f, 1e-12 + 1e-6 * std::fabs(x));
        }
}

// The sign of the resonance term decides whether a step overshoots.
TEST(ResonantLowpass, OnlyResonanceMakesAStepOvershoot)
{
    for (float q : {0.0f, 0.6f})
    {
        SCOPED_TRACE(q);
        CResonantLowpass lp(0.6f, q, 1.0f);
        float peak = 0.0f, prev = 0.0f;
        bool monotone = true;
        for (int i = 0; i < 200; ++i)
        {
            const float y = lp.Process(1.0f);
            monotone = monotone && y >= prev;
            peak = std::fmax(peak, y);
            prev = y;
        }
        if (q == 0.0f)
        {
            EXPECT_TRUE(monotone);
            EXPECT_LE(peak, 1.0f + 1e-7f);
        }
        else
        {
            EXPECT_FALSE(monotone);
            EXPECT_GT(peak, 1.1f);
        }
    }
}

TEST(ResonantLowpass, ResetRestartsFromSilenceAndKeepsCoefficients)
{
    CResonantLowpass lp(0.3f, 0.4f, 0.91875f);
    // Leaves the filter with a signal history for Reset to clear.
    for (int i = 0; i < 500; ++i)
        lp.Process(std::sin(0.05f * static_cast<float>(i)));
    const float f = lp.f, fb = lp.fb;
    lp.Reset();
    EXPECT_EQ(lp.buf0, 0.0f);
    EXPECT_EQ(lp.buf1, 0.0f);
    EXPECT_EQ(lp.f, f);
    EXPECT_EQ(lp.fb, fb);

    // A new filter with the same arguments must match exactly, so nothing of the sine may linger.
    CResonantLowpass fresh(0.3f, 0.4f, 0.91875f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lp.Process(0.5f), fresh.Process(0.5f)) << i;
}
