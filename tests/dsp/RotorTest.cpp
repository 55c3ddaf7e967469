/*
 * Checks how the two rotors of CRotary change speed: handler tables, ramp times, braking, the
 * front stop window and the Memphis style that unplugs the drum. The rotors move as frames are
 * processed, so the tests run silence through the model and measure time by counting frames. Speed
 * changes set a target and a step per frame; a rotor walks toward the target, passes it and then
 * rocks around it, which is why arrival is tested as a crossing and rest as a band a step or two
 * wide. Most tests drive CRotary directly, and the last one goes through SignalChain to check the
 * values it hands over.
 */
#include "SignalChain.h"
#include "params/ParamTables.h"
#include "rotary/Rotary.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace CZelRotaryFx;

namespace
{
float B(int v)
{
    return static_cast<float>(v) / 127.0f;
}

// Turns the rotors by running silence through the model.
void TurnRotors(CRotary& rot, int frames)
{
    constexpr int kBlock = 512;
    float left[kBlock], right[kBlock];
    // The last block is shortened so that exactly the requested number of frames runs: 44100 is 86
    // blocks of 512 and one of 68. The timing tests rely on this, down to single frames.
    for (int done = 0; done < frames; done += kBlock)
        rot.Process([](int) { return 0.0f; }, left, right, std::min(kBlock, frames - done));
}

// Frames until each rotor first reaches its target from below (or, when
// falling, from above), counted from now; -1 if not within `limit`.
struct SArrival
{
    int horn = -1, bass = -1;
};
SArrival FramesToArrive(CRotary& rot, bool rising, int limit)
{
    // Compares with >= or <= because a rotor steps over its target and may not equal it in any
    // frame. The target is read anew each time, so a target that changes on the way is followed.
    const auto arrived = [rising](const CRotor& rotor) {
        return rising ? rotor.CurrentSpeed() >= rotor.TargetSpeed() : rotor.CurrentSpeed() <= rotor.TargetSpeed();
    };
    SArrival at;
    // Both rotors are timed in one run, so the one that arrives first keeps turning until the
    // other is there or the limit is reached.
    for (int n = 1; n <= limit && (at.horn < 0 || at.bass < 0); ++n)
    {
        TurnRotors(rot, 1);
        if (at.horn < 0 && arrived(rot.HornRotor()))
            at.horn = n;
        if (at.bass < 0 && arrived(rot.BassRotor()))
            at.bass = n;
    }
    return at;
}
} // namespace

TEST(RotorHandlers, SpeedAndRampTablesAtBothEndsAndTheMiddle)
{
    struct Row
    {
        int v;
        float hornSlow, hornFast, bassSlow, bassFast, hornUp, hornDown, bassUp, bassDown;
    };
    // The speeds follow base * (0.5 + b) with bases 0.77, 6.9, 0.72 and 6.4: for 64, b is 0.504
    // and 0.77 * 1.004 = 0.773. The ramp times fit 0.5 + 4.5 * b cubed, which is 1.076 at 64,
    // multiplied by 1, 0.8, 5 and 3.5 for horn up, horn down, bass up and bass down.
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
        const CRotary::SMotionSettings m = rot.MotionSettings();
        EXPECT_NEAR(m.hornSlow, r.hornSlow, 5e-4);
        EXPECT_NEAR(m.hornFast, r.hornFast, 5e-4);
        EXPECT_NEAR(m.bassSlow, r.bassSlow, 5e-4);
        EXPECT_NEAR(m.bassFast, r.bassFast, 5e-4);
        EXPECT_NEAR(m.hornUp, r.hornUp, 1e-3);
        EXPECT_NEAR(m.hornDown, r.hornDown, 1e-3);
        EXPECT_NEAR(m.bassUp, r.bassUp, 1e-3);
        EXPECT_NEAR(m.bassDown, r.bassDown, 1e-3);
    }
}

TEST(RotorMotion, FromRestToSlowAtCreationAtBothRates)
{
    for (float rate : {44100.0f, 48000.0f})
    {
        SCOPED_TRACE(rate);
        CRotary rot(rate);
        EXPECT_EQ(rot.MotionSettings().speedState, kSpeedSlow);
        EXPECT_FLOAT_EQ(rot.MotionSettings().hornRangeInverse, 1.0f / 6.13f);
        const SArrival at = FramesToArrive(rot, true, 100000);
        // A ramp time covers the whole span from slow to fast, so starting from rest takes just a
        // part of it: 0.77 / 6.13 of 1 s is 0.126 s for the horn, and 0.72 / 5.68 of 5 s is 0.634
        // s for the drum.
        EXPECT_NEAR(static_cast<float>(at.horn) / rate, 0.126, 0.001);
        EXPECT_NEAR(static_cast<float>(at.bass) / rate, 0.634, 0.001);
    }
}

// A full change between slow and fast takes the ramp time (within the drift
// of adding small steps in single precision); arrived rotors rock within one
// step around the target instead of clamping to it.
TEST(RotorMotion, FullRampsTakeTheirTimesAndThenRockWithinOneStep)
{
    CRotary rot(44100.0f);
    // One second is enough to settle, as the slower drum needs 0.634 s to get from rest to its
    // slow speed.
    TurnRotors(rot, 44100); // settled at slow
    rot.SetSpeed(kSpeedFast);
    const CRotary::SMotionSettings m = rot.MotionSettings();
    const SArrival up = FramesToArrive(rot, true, 1000000);
    EXPECT_NEAR(up.horn / 44100.0, m.hornUp, 0.01 * m.hornUp);
    EXPECT_NEAR(up.bass / 44100.0, m.bassUp, 0.01 * m.bassUp);

    TurnRotors(rot, 1000);
    for (const CRotor* r : {&rot.HornRotor(), &rot.BassRotor()})
    {
        EXPECT_LE(std::fabs(r->CurrentSpeed() - r->TargetSpeed()), r->UpStep() + r->DownStep());
    }

    rot.SetSpeed(kSpeedSlow);
    const SArrival down = FramesToArrive(rot, false, 1000000);
    EXPECT_NEAR(down.horn / 44100.0, m.hornDown, 0.01 * m.hornDown);
    EXPECT_NEAR(down.bass / 44100.0, m.bassDown, 0.01 * m.bassDown);
}

TEST(RotorMotion, BrakeDeceleratesOverItsLongerTimesAndRampChangesUndoIt)
{
    CRotary rot(44100.0f);
    // Without Front Stop the target falls to 0 as soon as the brake is set, so the braking time
    // does not depend on the angle.
    rot.SetFrontStop(false);
    rot.SetSpeed(kSpeedFast);
    TurnRotors(rot, 44100 * 6);
    rot.SetSpeed(kSpeedStop);
    const CRotor& horn = rot.HornRotor();
    const CRotor& bass = rot.BassRotor();
    EXPECT_EQ(horn.TargetSpeed(), 0.0f);
    // A step is the speed range divided by the ramp's frames plus one. Braking stretches the
    // horn's 0.8 s by 2.3 to 1.84 s, or 81144 frames, while the up step keeps its normal length.
    EXPECT_FLOAT_EQ(horn.DownStep(), 6.13f / (0.8f * 2.3f * 44100.0f + 1.0f));
    EXPECT_FLOAT_EQ(bass.DownStep(), 5.68f / (4.0f * 3.0f * 44100.0f + 1.0f));
    EXPECT_FLOAT_EQ(horn.UpStep(), 6.13f / (1.0f * 44100.0f + 1.0f));

    // From fast to rest: the speed range takes 2.3 x Horn Down, the drum 3 x Bass Down.
    const SArrival rest = FramesToArrive(rot, false, 10000000);
    const double hornSeconds = rest.horn / 44100.0;
    // The brake starts at 6.9, more than the range of 6.13 the time is defined for, so rest takes
    // 1.84 * 6.9 / 6.13 = 2.07 s. For the drum it is 12 * 6.4 / 5.68 = 13.5 s.
    EXPECT_NEAR(hornSeconds, 0.8 * 2.3 * 6.9 / 6.13, 0.01 * hornSeconds);
    const double bassSeconds = rest.bass / 44100.0;
    EXPECT_NEAR(bassSeconds, 4.0 * 3.0 * 6.4 / 5.68, 0.01 * bassSeconds);

    TurnRotors(rot, 1000);
    EXPECT_LE(std::fabs(horn.CurrentSpeed()), horn.DownStep() + horn.UpStep());

    rot.SetHornDown(B(64)); // braked: the plain step replaces the brake's
    // The settings are read after the handler call because they are held as a copy, and an earlier
    // one would lack the new Horn Down time.
    const CRotary::SMotionSettings m = rot.MotionSettings();
    EXPECT_FLOAT_EQ(horn.DownStep(), horn.StepFor(m.hornFast, m.hornSlow, m.hornDown));
}

TEST(RotorMotion, BrakedAtAngleZeroThePhaseMayDipBelowZeroAndIsNotWrappedUp)
{
    CRotary rot(44100.0f);
    rot.SetFrontStop(false);
    rot.SetSpeed(kSpeedStop); // from rest: the first frame steps the speed below 0
    TurnRotors(rot, 1);
    EXPECT_LT(rot.HornRotor().CurrentSpeed(), 0.0f);
    // Code that uses the phase must therefore accept a value slightly below 0 and may not assume
    // the range 0..1.
    EXPECT_LT(rot.GetHornPhase(), 0.0f);
    EXPECT_GT(rot.GetHornPhase(), -1e-6f);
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
    // The stop position runs from 0.01 at value 0 to 0.99 at 127, and each window reaches 0.05
    // below it. The low window is written as -0.04 to 0.01 without wrapping, so dropping the
    // target at an angle of 0.97 would fail.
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
        const float hornSlow = rot.MotionSettings().hornSlow;
        const CRotor& horn = rot.HornRotor();
        EXPECT_EQ(horn.TargetSpeed(), hornSlow);
        EXPECT_EQ(horn.StopThreshold(), hornSlow);

        bool dropped = false;
        for (int n = 0; n < 44100 * 20 && !dropped; ++n)
        {
            // Angle and speed are taken before the frame, since the target drops while the frame
            // is being processed and the values afterwards have already moved on.
            const float before = rot.GetHornPhase();
            const float speedBefore = horn.CurrentSpeed();
            TurnRotors(rot, 1);
            if (horn.TargetSpeed() == 0.0f)
            {
                dropped = true;
                EXPECT_GT(before, c.windowLow);
                EXPECT_LT(before, c.windowHigh);
                // Coming from fast, the horn must first slow down, passing the window without
                // stopping if need be. The extra up step allows for its rocking around the slow
                // speed.
                EXPECT_LE(speedBefore, hornSlow + horn.UpStep());
            }
        }
        EXPECT_TRUE(dropped);
        // It then brakes to rest a little beyond the window.
        TurnRotors(rot, 44100 * 2);
        EXPECT_LE(std::fabs(horn.CurrentSpeed()), horn.UpStep() + horn.DownStep());
    }
}

TEST(RotorMotion, StopPositionTurnsBrakedRotorsAtOnce)
{
    CRotary rot(44100.0f);
    rot.SetStopPosition(B(64));
    EXPECT_EQ(rot.GetHornPhase(), 0.0f); // not braked: stays
    rot.SetSpeed(kSpeedStop);
    // Once braked, the new position is applied to both phases without processing a frame; the same
    // handler left the phase alone while the rotors were running.
    rot.SetStopPosition(B(127));
    EXPECT_FLOAT_EQ(rot.GetHornPhase(), 0.99f);
    EXPECT_FLOAT_EQ(rot.GetBassPhase(), 0.99f);
}

TEST(RotorMotion, SpeedParametersRetargetOnlyTheMatchingSpeed)
{
    CRotary rot(44100.0f);
    const float inverse = rot.MotionSettings().hornRangeInverse;
    rot.SetHornSlow(B(127));
    EXPECT_EQ(rot.HornRotor().TargetSpeed(), rot.MotionSettings().hornSlow);
    EXPECT_EQ(rot.MotionSettings().hornRangeInverse, inverse); // kept until the next speed change
    // The model is still at slow, so changing the fast speeds stores them without touching the
    // current targets.
    rot.SetHornFast(B(0));
    rot.SetBassFast(B(0));
    EXPECT_EQ(rot.HornRotor().TargetSpeed(), rot.MotionSettings().hornSlow);
    EXPECT_EQ(rot.BassRotor().TargetSpeed(), rot.MotionSettings().bassSlow);
}

TEST(MemphisStyle, UnplugsTheDrumInFastAndRestoresItFromTheLastValues)
{
    CRotary rot(44100.0f);
    rot.SetSpeed(kSpeedFast);
    TurnRotors(rot, 44100 * 8);
    const CRotor& bass = rot.BassRotor();
    // Switching the style on sets the target to 0 but keeps this step, so the drum runs down from
    // 6.4 at its normal rate of 5.68 in 4 s. That takes about 4.5 s, within the 5 s run below.
    const float step = bass.DownStep();
    rot.SetMemphisStyle(true, 64, 64);
    EXPECT_EQ(rot.MotionSettings().bassFast, 0.0f);
    EXPECT_EQ(bass.TargetSpeed(), 0.0f);
    EXPECT_EQ(bass.DownStep(), step);
    TurnRotors(rot, 44100 * 5);
    EXPECT_LE(std::fabs(bass.CurrentSpeed()), step);

    // Any step computed now gives the drum 0: it keeps its speed.
    rot.SetSpeed(kSpeedSlow);
    EXPECT_EQ(bass.UpStep(), 0.0f);
    EXPECT_EQ(bass.DownStep(), 0.0f);
    rot.SetSpeed(kSpeedFast);

    rot.SetMemphisStyle(false, 200, 127); // 200 is not a value: Bass Slow stays unplugged
    EXPECT_EQ(rot.MotionSettings().bassSlow, 0.0f);
    // The arguments are the slow and fast bass values in that order: 127 gives 6.4 * 1.5 = 9.6. As
    // the model is at fast, the drum's target follows at once.
    EXPECT_FLOAT_EQ(rot.MotionSettings().bassFast, 9.6f);
    EXPECT_EQ(bass.TargetSpeed(), rot.MotionSettings().bassFast);
}

TEST(MemphisStyle, TheChainRestoresTheBassSpeedsItLastSent)
{
    SignalChain chain;
    StartAtDefaults(chain);
    chain.SetParameter(NALU52param::kSlowFast, 1);
    chain.SetParameter(NALU52param::kBassFast, 0);
    chain.SetParameter(NALU52param::kMemphisStyle, 1);
    const CRotary& rot = *chain.Rotary();
    EXPECT_EQ(rot.BassRotor().TargetSpeed(), 0.0f);
    chain.SetParameter(NALU52param::kMemphisStyle, 0);
    // Bass Fast was last sent as 0, which stands for 6.4 * 0.5 = 3.2, so the chain must pass on
    // that value and not the default. Bass Slow was not touched and returns to 0.723, the speed
    // for value 64.
    EXPECT_FLOAT_EQ(rot.MotionSettings().bassFast, 3.2f);
    EXPECT_FLOAT_EQ(rot.BassRotor().TargetSpeed(), 3.2f);
    EXPECT_NEAR(rot.MotionSettings().bassSlow, 0.723f, 5e-4);
}
