#include "SignalChain.h"
#include "rotary/Rotary.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CZelRotaryFx;

namespace
{
float B(int v) { return static_cast<float>(v) / 127.0f; }

// Frames until the rotor first reaches its target from below.
int FramesToReach(CRotor& rotor, int limit)
{
    for (int n = 1; n <= limit; ++n)
    {
        rotor.AdvanceRotor();
        if (rotor.currentSpeed >= rotor.targetSpeed)
            return n;
    }
    return -1;
}

// Frames until the rotor first falls to its target from above.
int FramesToFall(CRotor& rotor, int limit)
{
    for (int n = 1; n <= limit; ++n)
    {
        rotor.AdvanceRotor();
        if (rotor.currentSpeed <= rotor.targetSpeed)
            return n;
    }
    return -1;
}

void TurnRotors(CRotary& rot, int frames)
{
    for (int n = 0; n < frames; ++n)
    {
        rot.hornRotor.AdvanceRotor();
        rot.bassRotor.AdvanceRotor();
    }
}
} // namespace

TEST(RotorHandlers, SpeedAndRampTablesAtBothEndsAndTheMiddle)
{
    struct Row
    {
        int v;
        float hornSlow, hornFast, bassSlow, bassFast, hornUp, hornDown, bassUp, bassDown;
    };
    const Row rows[] = {
        {0, 0.385f, 3.45f, 0.36f, 3.2f, 0.5f, 0.4f, 2.5f, 1.75f},
        {64, 0.773f, 6.927f, 0.723f, 6.425f, 1.076f, 0.861f, 5.380f, 3.766f},
        {127, 1.155f, 10.35f, 1.08f, 9.6f, 5.0f, 4.0f, 25.0f, 17.5f},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.v);
        CRotary rot(44100.0f);
        const float b = B(r.v);
        rot.SetHornSlow(b);
        rot.SetHornFast(b);
        rot.SetBassSlow(b);
        rot.SetBassFast(b);
        rot.SetHornUp(b);
        rot.SetHornDown(b);
        rot.SetBassUp(b);
        rot.SetBassDown(b);
        EXPECT_NEAR(rot.hornSlow, r.hornSlow, 5e-4);
        EXPECT_NEAR(rot.hornFast, r.hornFast, 5e-4);
        EXPECT_NEAR(rot.bassSlow, r.bassSlow, 5e-4);
        EXPECT_NEAR(rot.bassFast, r.bassFast, 5e-4);
        EXPECT_NEAR(rot.hornUp, r.hornUp, 1e-3);
        EXPECT_NEAR(rot.hornDown, r.hornDown, 1e-3);
        EXPECT_NEAR(rot.bassUp, r.bassUp, 1e-3);
        EXPECT_NEAR(rot.bassDown, r.bassDown, 1e-3);
    }
}

TEST(RotorMotion, FromRestToSlowAtCreationAtBothRates)
{
    for (float rate : {44100.0f, 48000.0f})
    {
        SCOPED_TRACE(rate);
        CRotary rot(rate);
        EXPECT_EQ(rot.speedState, kSpeedSlow);
        EXPECT_FLOAT_EQ(rot.hornRangeInverse, 1.0f / 6.13f);
        EXPECT_NEAR(FramesToReach(rot.hornRotor, 100000) / rate, 0.126, 0.001);
        EXPECT_NEAR(FramesToReach(rot.bassRotor, 100000) / rate, 0.634, 0.001);
    }
}

// A full change between slow and fast takes the ramp time (within the drift
// of adding small steps in single precision); arrived rotors rock within one
// step around the target instead of clamping to it.
TEST(RotorMotion, FullRampsTakeTheirTimesAndThenRockWithinOneStep)
{
    CRotary rot(44100.0f);
    TurnRotors(rot, 44100); // settled at slow
    rot.SetSpeed(kSpeedFast);
    EXPECT_NEAR(FramesToReach(rot.hornRotor, 1000000) / 44100.0, rot.hornUp, 0.01 * rot.hornUp);
    EXPECT_NEAR(FramesToReach(rot.bassRotor, 1000000) / 44100.0, rot.bassUp, 0.01 * rot.bassUp);

    TurnRotors(rot, 1000);
    for (CRotor* r : {&rot.hornRotor, &rot.bassRotor})
    {
        EXPECT_LE(std::fabs(r->currentSpeed - r->targetSpeed), r->upStep + r->downStep);
    }

    rot.SetSpeed(kSpeedSlow);
    EXPECT_NEAR(FramesToFall(rot.hornRotor, 1000000) / 44100.0, rot.hornDown, 0.01 * rot.hornDown);
    EXPECT_NEAR(FramesToFall(rot.bassRotor, 1000000) / 44100.0, rot.bassDown, 0.01 * rot.bassDown);
}

TEST(RotorMotion, BrakeDeceleratesOverItsLongerTimesAndRampChangesUndoIt)
{
    CRotary rot(44100.0f);
    rot.SetFrontStop(false);
    rot.SetSpeed(kSpeedFast);
    TurnRotors(rot, 44100 * 6);
    rot.SetSpeed(kSpeedStop);
    EXPECT_EQ(rot.hornRotor.targetSpeed, 0.0f);
    EXPECT_FLOAT_EQ(rot.hornRotor.downStep, 6.13f / (0.8f * 2.3f * 44100.0f + 1.0f));
    EXPECT_FLOAT_EQ(rot.bassRotor.downStep, 5.68f / (4.0f * 3.0f * 44100.0f + 1.0f));
    EXPECT_FLOAT_EQ(rot.hornRotor.upStep, 6.13f / (1.0f * 44100.0f + 1.0f));

    // From fast to rest: the speed range takes 2.3 x Horn Down, the drum 3 x Bass Down.
    const double hornSeconds = FramesToFall(rot.hornRotor, 10000000) / 44100.0;
    EXPECT_NEAR(hornSeconds, 0.8 * 2.3 * 6.9 / 6.13, 0.01 * hornSeconds);
    const double bassSeconds = FramesToFall(rot.bassRotor, 10000000) / 44100.0;
    EXPECT_NEAR(bassSeconds, 4.0 * 3.0 * 6.4 / 5.68, 0.01 * bassSeconds);

    TurnRotors(rot, 1000);
    EXPECT_LE(std::fabs(rot.hornRotor.currentSpeed), rot.hornRotor.downStep + rot.hornRotor.upStep);

    rot.SetHornDown(B(64)); // braked: the plain step replaces the brake's
    EXPECT_FLOAT_EQ(rot.hornRotor.downStep, rot.hornRotor.StepFor(rot.hornFast, rot.hornSlow, rot.hornDown));
}

TEST(RotorMotion, BrakedAtAngleZeroThePhaseMayDipBelowZeroAndIsNotWrappedUp)
{
    CRotary rot(44100.0f);
    rot.SetFrontStop(false);
    rot.SetSpeed(kSpeedStop); // from rest: the first frame steps the speed below 0
    rot.hornRotor.AdvanceRotor();
    EXPECT_LT(rot.hornRotor.currentSpeed, 0.0f);
    EXPECT_LT(rot.hornPhase.phase, 0.0f);
    EXPECT_GT(rot.hornPhase.phase, -1e-6f);
}

// With Front Stop the braked rotor keeps its slow speed until its angle
// passes the 0.05-revolution window below the stop position; only then does
// its target drop to 0.
TEST(RotorMotion, FrontStopWindowAtBothEndsOfStopPosition)
{
    struct Case
    {
        int stopValue;
        int fromSpeed;
        float windowLow, windowHigh;
    };
    const Case cases[] = {
        {0, kSpeedSlow, -0.04f, 0.01f},
        {127, kSpeedSlow, 0.94f, 0.99f},
        {127, kSpeedFast, 0.94f, 0.99f},
        {0, kSpeedFast, -0.04f, 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stopValue << " from " << c.fromSpeed);
        CRotary rot(44100.0f);
        rot.SetStopPosition(B(c.stopValue));
        rot.SetSpeed(c.fromSpeed);
        TurnRotors(rot, 44100 * 6);
        rot.SetSpeed(kSpeedStop);
        EXPECT_EQ(rot.hornRotor.targetSpeed, rot.hornSlow);
        EXPECT_EQ(rot.hornRotor.stopThreshold, rot.hornSlow);

        CRotor& horn = rot.hornRotor;
        bool dropped = false;
        for (int n = 0; n < 44100 * 20 && !dropped; ++n)
        {
            const float before = horn.phase.phase;
            const float speedBefore = horn.currentSpeed;
            horn.AdvanceRotor();
            if (horn.targetSpeed == 0.0f)
            {
                dropped = true;
                EXPECT_GT(before, c.windowLow);
                EXPECT_LT(before, c.windowHigh);
                EXPECT_LE(speedBefore, rot.hornSlow + horn.upStep);
            }
        }
        EXPECT_TRUE(dropped);
        // It then brakes to rest a little beyond the window.
        for (int n = 0; n < 44100 * 2; ++n)
            horn.AdvanceRotor();
        EXPECT_LE(std::fabs(horn.currentSpeed), horn.upStep + horn.downStep);
    }
}

TEST(RotorMotion, StopPositionTurnsBrakedRotorsAtOnce)
{
    CRotary rot(44100.0f);
    rot.SetStopPosition(B(64));
    EXPECT_EQ(rot.hornPhase.phase, 0.0f); // not braked: stays
    rot.SetSpeed(kSpeedStop);
    rot.SetStopPosition(B(127));
    EXPECT_FLOAT_EQ(rot.hornPhase.phase, 0.99f);
    EXPECT_FLOAT_EQ(rot.bassPhase.phase, 0.99f);
}

TEST(RotorMotion, SpeedParametersRetargetOnlyTheMatchingSpeed)
{
    CRotary rot(44100.0f);
    const float inverse = rot.hornRangeInverse;
    rot.SetHornSlow(B(127));
    EXPECT_EQ(rot.hornRotor.targetSpeed, rot.hornSlow);
    EXPECT_EQ(rot.hornRangeInverse, inverse); // kept until the next speed change
    rot.SetHornFast(B(0));
    rot.SetBassFast(B(0));
    EXPECT_EQ(rot.hornRotor.targetSpeed, rot.hornSlow);
    EXPECT_EQ(rot.bassRotor.targetSpeed, rot.bassSlow);
}

TEST(MemphisStyle, UnplugsTheDrumInFastAndRestoresItFromTheLastValues)
{
    CRotary rot(44100.0f);
    rot.SetSpeed(kSpeedFast);
    TurnRotors(rot, 44100 * 8);
    const float step = rot.bassRotor.downStep;
    rot.SetMemphisStyle(true, 64, 64);
    EXPECT_EQ(rot.bassFast, 0.0f);
    EXPECT_EQ(rot.bassRotor.targetSpeed, 0.0f);
    EXPECT_EQ(rot.bassRotor.downStep, step);
    TurnRotors(rot, 44100 * 5);
    EXPECT_LE(std::fabs(rot.bassRotor.currentSpeed), step);

    // Any step computed now gives the drum 0: it keeps its speed.
    rot.SetSpeed(kSpeedSlow);
    EXPECT_EQ(rot.bassRotor.upStep, 0.0f);
    EXPECT_EQ(rot.bassRotor.downStep, 0.0f);
    rot.SetSpeed(kSpeedFast);

    rot.SetMemphisStyle(false, 200, 127); // 200 is not a value: Bass Slow stays unplugged
    EXPECT_EQ(rot.bassSlow, 0.0f);
    EXPECT_FLOAT_EQ(rot.bassFast, 9.6f);
    EXPECT_EQ(rot.bassRotor.targetSpeed, rot.bassFast);
}

TEST(MemphisStyle, TheChainRestoresTheBassSpeedsItLastSent)
{
    SignalChain chain;
    StartAtDefaults(chain);
    chain.SetParameter(NALU52param::kSlowFast, 1);
    chain.SetParameter(NALU52param::kBassFast, 0);
    chain.SetParameter(NALU52param::kMemphisStyle, 1);
    EXPECT_EQ(chain.rotary->bassRotor.targetSpeed, 0.0f);
    chain.SetParameter(NALU52param::kMemphisStyle, 0);
    EXPECT_FLOAT_EQ(chain.rotary->bassFast, 3.2f);
    EXPECT_FLOAT_EQ(chain.rotary->bassRotor.targetSpeed, 3.2f);
    EXPECT_NEAR(chain.rotary->bassSlow, 0.723f, 5e-4);
}
