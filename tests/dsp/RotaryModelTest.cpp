/*
 * Pins the numeric behaviour of the CRotary speaker model: delay lengths and coefficients at 44100
 * and 48000 Hz, parameter mappings, line reads, relay click, wind noise, resets and final output.
 * Table tests set a parameter through its handler and read the resulting field back through the
 * model's accessors, without running audio. Signal tests push hashed noise or silence through
 * Process, mostly one frame per call, and then inspect outputs or internal state. That noise
 * depends on the frame number alone, so two models can be given identical input and compared
 * sample by sample. Several tests add an energy or nonzero check, because their main comparison
 * would also hold for a silent model.
 */
#include "rotary/RelaySamples.h"
#include "rotary/Rotary.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

using namespace CZelRotaryFx;

namespace
{
// Maps a parameter value 0..127 to the 0..1 the handlers take. There is no exact centre: 64 gives
// 0.504, which is why the expected middle values in the tables sit slightly off the round numbers.
float B(int v)
{
    return static_cast<float>(v) / 127.0f;
}

// Deterministic broadband signal in -amp..amp.
float Noise(int n, float amp)
{
    // Unsigned arithmetic wraps by definition, so the hash gives the same sequence on every
    // platform. It keeps no state, so the sample for frame n can be asked for in any order and by
    // several models.
    uint32_t x = static_cast<uint32_t>(n) * 2654435761u + 12345u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    // The low 16 bits run from 0 to 65535, so the factor goes from -1 to 65535/32768 - 1 =
    // 0.99997; +amp itself is not reached.
    return amp * (static_cast<float>(x & 0xffffu) / 32768.0f - 1.0f);
}

// One frame through the model.
void Frame(CRotary& rot, float x, float& l, float& r)
{
    // The callback ignores its index because a block of one frame asks for a single input value.
    rot.Process([x](int) { return x; }, &l, &r, 1);
}

void ExpectCleared(const CResonantLowpass& f)
{
    // Exact comparison is intended: a cleared memory holds 0, whereas one that had merely decayed
    // would keep a small residue.
    EXPECT_EQ(f.buf0, 0.0f);
    EXPECT_EQ(f.buf1, 0.0f);
}

} // namespace

TEST(RotaryModel, LengthsAndCoefficientsAtBothRates)
{
    // The lengths follow the rate so that the delays stay nearly constant in time: 154/44100 and
    // 168/48000 are both about 3.5 ms, 97 and 105 frames about 2.2 ms, 127 and 139 frames about
    // 2.9 ms. rateScale is 44100 / rate, and clickStep is 16000 / rate, the recording samples
    // passed per output frame.
    struct Row
    {
        float rate;
        int N1, K, N3;
        float rateScale, clickStep;
    };
    const Row rows[] = {{44100.0f, 154, 97, 127, 1.0f, 0.362812f}, {48000.0f, 168, 105, 139, 0.91875f, 0.333333f}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.rate);
        const CRotary rot(r.rate);
        EXPECT_EQ(rot.Horn().line.Length(), r.N1);
        EXPECT_EQ(rot.Horn().combOffset, r.K);
        EXPECT_EQ(rot.Drum().bassLine.Length(), r.N3);
        EXPECT_EQ(rot.RateScale(), r.rateScale);
        EXPECT_NEAR(rot.Noises().clickPlayer.Step(), r.clickStep, 1e-6);
        // These filter coefficients shrink in proportion as the rate rises, so one constant serves
        // both rows: 0.2 stays 0.2 at 44100 and becomes 0.2 * 0.91875 = 0.18375 at 48000.
        EXPECT_FLOAT_EQ(rot.Voices().voiceFilters.Lane(CRotary::kHornEqLane).f, 0.2f * r.rateScale);
        EXPECT_FLOAT_EQ(rot.Enclosure().roomFilters.Lane(CRotary::kFeedbackLane).f, 0.065f * r.rateScale);
        EXPECT_FLOAT_EQ(rot.Enclosure().cabinetFilters.Lane(3).f, 0.014f * r.rateScale);
        // The room's diffusers are counted in frames at either rate.
        const int lengths[] = {141, 281, 833, 1329};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(rot.Enclosure().ambienceDiffusers[i].Length(), lengths[i]);
    }
    EXPECT_NEAR(CRotary(44100.0f).Voices().crossovers.CoefficientOf(CRotary::kHornLane), 0.099692f, 1e-6);
}

TEST(RotaryModel, FacingValues)
{
    struct Case
    {
        float p, q, facing;
    };
    // Angles are in revolutions, and the expected values follow |1 - 2|p - q||: 1 when pointing
    // the same way, 0 half a turn apart. For 0.1 toward 0.9 the difference is 0.8, giving |1 -
    // 1.6| = 0.6, the same as for the short way round of 0.2. A slightly negative p also works:
    // -0.001 gives 0.998.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.5f}, {1.0f, 0.0f, 1.0f},
        {0.3f, 0.3f, 1.0f}, {0.8f, 0.3f, 0.0f}, {0.1f, 0.9f, 0.6f},  {-0.001f, 0.0f, 0.998f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CRotary::Facing(c.p, c.q), c.facing, 1e-5) << c.p << " toward " << c.q;
}

TEST(RotaryModel, ParameterMappingsAtTheirEnds)
{
    CRotary rot(44100.0f);
    using Probe = float (*)(const CRotary&);
    // Lambdas without a capture convert to plain function pointers, which lets one table hold
    // probes for fields of different parts of the model.
    const Probe micAngle = [](const CRotary& r) { return r.Horn().micAngle; };
    const Probe midAngle = [](const CRotary& r) { return r.Horn().midAngle; };
    const Probe hornBalance = [](const CRotary& r) { return r.Voices().hornBalance; };
    const Probe bassBalance = [](const CRotary& r) { return r.Voices().bassBalance; };
    struct Case
    {
        void (CRotary::*set)(float);
        int v;
        Probe field;
        float expected;
    };
    // Setters that move two fields appear twice with the same value, once per field. Balance 64 is
    // 0.504 after scaling, just past the centre, so the horn comes out a little above the bass,
    // 0.403 against 0.397, instead of equal.
    const Case cases[] = {
        {&CRotary::SetMicAngle, 0, micAngle, 0.0f},
        {&CRotary::SetMicAngle, 0, midAngle, 1.0f},
        {&CRotary::SetMicAngle, 127, micAngle, 0.5f},
        {&CRotary::SetMicAngle, 127, midAngle, 0.75f},
        {&CRotary::SetBalance, 0, hornBalance, 0.0f},
        {&CRotary::SetBalance, 0, bassBalance, 0.5f},
        {&CRotary::SetBalance, 64, hornBalance, 0.403f},
        {&CRotary::SetBalance, 64, bassBalance, 0.397f},
        {&CRotary::SetBalance, 127, hornBalance, 0.5f},
        {&CRotary::SetBalance, 127, bassBalance, 0.0f},
        {&CRotary::SetDopplerIntensity, 0, [](const CRotary& r) { return r.Horn().dopplerDepth; }, 0.382f},
        {&CRotary::SetMicDistance, 0, [](const CRotary& r) { return r.Horn().hornDepth; }, 1.7f},
        {&CRotary::SetMicDistance, 127, [](const CRotary& r) { return r.Horn().hornLevel; }, 2.0f},
        {&CRotary::SetDryLeak, 127, [](const CRotary& r) { return r.Enclosure().dryLeak; }, 0.35f},
    };
    // One model serves the whole table, so a row sees what earlier rows have set. That works
    // because each expected field depends on the setter named in its own row.
    for (const Case& c : cases)
    {
        (rot.*c.set)(B(c.v));
        EXPECT_NEAR(c.field(rot), c.expected, 5e-4) << "v " << c.v << " expected " << c.expected;
    }

    // Mic Angle 0: the mid point and microphone A coincide, B is A raised by 0.15.
    rot.SetMicAngle(0.0f);
    for (float p = 0.0f; p <= 1.0f; p += 0.01f)
    {
        const CRotary::SFacing f = rot.FacingAt(p);
        EXPECT_NEAR(f.mid, f.micA, 1e-6) << p;
        // The 0.15 is added without a clamp. If the sum were limited to 1, this would fail
        // wherever micA is above 0.85, so code using micB has to accept values a little over 1.
        EXPECT_NEAR(f.micB, f.micA + 0.15f, 1e-6) << p;
    }
}

TEST(RotaryModel, EveryReadStaysInsideItsLineForEveryParameterValue)
{
    for (float rate : {44100.0f, 48000.0f})
    {
        CRotary rot(rate);
        const int N1 = rot.Horn().line.Length();
        const int N3 = rot.Drum().bassLine.Length();
        const float n1 = static_cast<float>(N1);
        const float n3 = static_cast<float>(N3);
        // The angle -1e-4 is included because a rotor braked at angle zero can leave its phase
        // slightly below 0 and it is not wrapped up. The top end 1.0 is covered as well, so the
        // offsets must hold on the closed range and a little below it.
        std::vector<float> angles{-1e-4f, 1.0f};
        for (int i = 0; i <= 1000; ++i)
            angles.push_back(static_cast<float>(i) / 1000.0f);

        // Bad reads are counted and checked once per sweep. The first sweep visits 128 * 128
        // settings with 1003 angles, over 16 million angle steps per rate, and a fault would
        // otherwise print a message for each of them. The counter runs on into the microphone
        // distance sweep, so a failure here shows up there too.
        int outside = 0;
        for (int angle = 0; angle <= 127; ++angle)
        {
            rot.SetMicAngle(B(angle));
            for (int doppler = 0; doppler <= 127; ++doppler)
            {
                rot.SetDopplerIntensity(B(doppler));
                for (float p : angles)
                {
                    for (const float d : rot.HornOffsets(rot.FacingAt(p)))
                    {
                        const int i = static_cast<int>(d);
                        // The valid offsets run from 1 to N1 after truncation. The smallest
                        // allowed is 0.01 * N1, or 1.54 at N1 = 154, which still truncates to slot
                        // 1; the largest is N1 itself, the most recent frame.
                        if (d < 0.01f * n1 - 1e-4f || d > n1 || i < 1 || i > N1)
                            ++outside;
                    }
                }
            }
        }
        EXPECT_EQ(outside, 0) << rate;

        for (int distance = 0; distance <= 127; ++distance)
        {
            rot.SetMicDistance(B(distance));
            for (float r : angles)
            {
                const float d = rot.BassOffset(rot.BassCombDepth(r));
                const int i = static_cast<int>(d);
                // The bass read interpolates between slot i and slot i + 1, so i may go no higher
                // than N3 - 2. With N3 = 127 that is 125, and its neighbour 126 is the last slot.
                if (i < 0 || i > N3 - 2)
                    ++outside;
                // The narrower band of 15 to 85 per cent of the line, 19.05 to 107.95 at N3 = 127,
                // is required for angles from 0 up. For the slightly negative angle it is enough
                // that the read stays inside the line.
                if (r >= 0.0f && (d < 0.15f * n3 - 1e-3f || d > 0.85f * n3 + 1e-3f))
                    ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << rate;
    }
}

// The horn line is read N1 + 1 - d frames back, whatever the write position;
// facing away from microphone A taps the previous frame.
TEST(RotaryModel, HornLineReadsCountFramesBack)
{
    const CRotary rot(44100.0f);
    const int n1 = rot.Horn().line.Length();
    const int K = rot.Horn().combOffset;
    // Write positions at the start, inside and at the last slot make the reads cross the wrap
    // point in different places.
    for (int w : {0, 37, n1 - 1})
    {
        SCOPED_TRACE(w);
        CHornLine line(n1);
        // Writes that leave the write position at w, the value stored n
        // frames ago being n.
        const int writes = n1 + w;
        // Counting down to 1 makes the stored value equal to its age in frames. For w = 37 there
        // are 154 + 37 = 191 writes, one full turn plus 37, so the line is filled and the write
        // position ends at 37.
        for (int n = writes; n >= 1; --n)
            line.Write(static_cast<float>(n));
        ASSERT_EQ(line.SlotAhead(0), w);
        const auto read = [&](float d) { return line.Read(CHornLine::Tap(d, w)); };
        EXPECT_EQ(read(static_cast<float>(n1)), 1.0f);
        // With N1 = 154 and K = 97 the read goes 154 + 1 - 97 = 58 frames back. The literal 58 in
        // the next check pins the result even if the length and the offset were to change
        // together.
        EXPECT_EQ(read(static_cast<float>(K)), static_cast<float>(n1 + 1 - K));
        EXPECT_EQ(read(static_cast<float>(K)), 58.0f);
        EXPECT_EQ(line.ReadWhole(K), 58.0f); // the horn's own comb
        // A fractional offset blends two neighbouring frames: 155 - 1.5 = 153.5, halfway between
        // the values 153 and 154.
        EXPECT_FLOAT_EQ(read(1.5f), static_cast<float>(n1) - 0.5f);
        // Microphone A's tap with the horn facing away.
        EXPECT_EQ(read(rot.HornOffsets(rot.FacingAt(0.5f))[CRotary::kMicATap]), 1.0f);
    }
}

TEST(RotaryModel, BassLineReadsCountFramesBackFromTheCurrentValue)
{
    CSampleDelay line(127);
    // 300 writes pass the end of the 127-slot ring twice, so the reads below cannot succeed just
    // because the ring is still in its initial order.
    for (int n = 1; n <= 300; ++n)
        line.Write(static_cast<float>(n)); // the current value is 300
    EXPECT_EQ(line.Read(125.0f), 299.0f);
    // Offset 0 is the oldest value, 126 frames behind the current one, and larger offsets are
    // newer. So 0 reads 174, 10.25 reads 184.25 and 125 reads 299, one frame behind the current
    // value.
    EXPECT_EQ(line.Read(0.0f), 300.0f - 126.0f);
    EXPECT_FLOAT_EQ(line.Read(10.25f), 300.0f - 116.0f + 0.25f);
}

TEST(RelayClick, PlaysEachRecordingOnceWithInterpolation)
{
    for (float rate : {44100.0f, 48000.0f})
    {
        SCOPED_TRACE(rate);
        std::vector<float> ramp(12);
        // The ramp starts at 1 so that no sample of the click is 0, which lets the loop below take
        // the first 0 as its end. Twelve values are just enough: the last position is below 10.5
        // and interpolates between entries 10 and 11.
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<float>(i + 1);
        CClickPlayer player(rate);
        EXPECT_EQ(player.Next(), 0.0f); // idle before the first start
        player.Start(ramp.data(), 10.5f);
        const float step = 16000.0f / rate;
        int played = 0;
        for (float v = player.Next(); v != 0.0f; v = player.Next())
        {
            EXPECT_NEAR(v, 1.0f + static_cast<float>(played) * step, 1e-4);
            ++played;
        }
        // A frame is played for each position below 10.5, starting from 0. At 44100 Hz 10.5 /
        // 0.3628 is 28.9, so 29 frames; at 48000 Hz it is 31.5, so 32 frames.
        EXPECT_EQ(played, static_cast<int>(std::ceil(10.5f / step)));
        for (int n = 0; n < 1000; ++n)
            ASSERT_EQ(player.Next(), 0.0f);

        player.Start(ramp.data(), 10.5f);
        player.Next();
        player.Start(ramp.data(), 10.5f); // cuts the click and starts again
        // An output of exactly 1 means the position went back to 0. Had the second start been
        // ignored, this would be the next interpolated value, 1 + step.
        EXPECT_EQ(player.Next(), 1.0f);
    }
}

TEST(RelayClick, OneClickPerSpeedChangeAndNoneForBrakeOrRepeat)
{
    CRotary rot(44100.0f);
    const CClickPlayer& click = rot.Noises().clickPlayer;
    EXPECT_EQ(click.Recording(), smp_RelaisF2S); // creation enters slow
    EXPECT_EQ(click.PlayedLength(), 10474.0f);
    float l, r;
    int frames = 0;
    // The loop ends because each frame advances the click, even with silent input. The 10474
    // samples at 16000 per second last 0.655 s, about 28870 frames.
    while (click.Position() < click.PlayedLength())
    {
        Frame(rot, 0.0f, l, r);
        ++frames;
    }
    EXPECT_NEAR(frames / 44100.0, 0.655, 0.001);

    struct Step
    {
        int speed;
        const float* startsWith; // null: nothing starts
    };
    // The order matters, since each row starts from the state the previous one left. Stopping
    // leaves the current click alone, while going from stop to slow starts the same recording as
    // going from fast to slow.
    const Step steps[] = {
        {kSpeedFast, smp_RelaisS2F}, {kSpeedFast, nullptr},       {kSpeedStop, nullptr},
        {kSpeedStop, nullptr},       {kSpeedSlow, smp_RelaisF2S}, {kSpeedFast, smp_RelaisS2F},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.speed);
        const float* before = click.Recording();
        // Running 100 frames first moves a freshly started click to about position 36, so an
        // unwanted restart would be visible as a jump back to 0.
        for (int n = 0; n < 100; ++n)
            Frame(rot, 0.0f, l, r);
        const float position = click.Position();
        rot.SetSpeed(s.speed);
        if (s.startsWith)
        {
            EXPECT_EQ(click.Recording(), s.startsWith);
            EXPECT_EQ(click.Position(), 0.0f);
        }
        else
        {
            EXPECT_EQ(click.Recording(), before);
            EXPECT_EQ(click.Position(), position);
        }
    }
    EXPECT_EQ(click.PlayedLength(), 7007.0f);
}

// The wind grows with the square of the horn's distance from its slow speed,
// so a braked horn still blows faintly: about 1.6 per cent of its fast level.
// The wind of a horn held at one angle and speed, as the model's speed
// factor and facing values give it, goes to both microphones, and so to both
// outputs, in proportion.
TEST(Wind, BrakedHornBlowsAtAboutOnePointSixPerCentOfFast)
{
    const CRotary rot(44100.0f);
    const CRotary::SFacing face = rot.FacingAt(0.3f);
    // Returns the summed power of both microphones for one frame. The facing values are fixed, so
    // the winds differ through the speed factor alone.
    auto blow = [&](CWind& wind, float hornSpeed) {
        float windA, windB;
        wind.Blow(rot.WindSpeedFactor(hornSpeed), face.micA, face.mid, windA, windB);
        return static_cast<double>(windA) * windA + static_cast<double>(windB) * windB;
    };
    // Three separate generators that start alike produce the same noise, so the power ratio
    // reflects the speed factors and not the luck of different random runs. That is what permits
    // the tight tolerance.
    CWind still(rot.RateScale()), fast(rot.RateScale()), braked(rot.RateScale());
    for (CWind* wind : {&still, &fast, &braked})
        wind->SetLevel(0.05f); // Noises 127
    double stillPower = 0.0, fastPower = 0.0, brakedPower = 0.0;
    for (int n = 0; n < 20000; ++n)
    {
        stillPower += blow(still, 0.77f); // at the slow speed: no wind
        fastPower += blow(fast, 6.9f);
        brakedPower += blow(braked, 0.0f);
    }
    EXPECT_EQ(stillPower, 0.0);
    ASSERT_GT(fastPower, 0.0);
    // The square root turns the power ratio into a level ratio. Fast lies 6.9 - 0.77 = 6.13 above
    // slow and rest lies 0.77 below it, so the ratio is (0.77 / 6.13) squared, about 0.0158.
    EXPECT_NEAR(std::sqrt(brakedPower / fastPower), (0.77 / 6.13) * (0.77 / 6.13), 2e-4);
}

TEST(Wind, NoisesAtZeroLeavesTheGeneratorAndFilterStill)
{
    CRotary rot(44100.0f);
    // Fast speed takes the horn away from its slow speed, where the wind would be zero whatever
    // the Noises setting.
    rot.SetSpeed(kSpeedFast);
    float l, r;
    for (int n = 0; n < 1000; ++n)
        Frame(rot, Noise(n, 0.5f), l, r);
    const CWind& wind = rot.Noises().wind;
    // This is the generator's starting value, compared exactly: with Noises at zero not one step
    // may have been taken.
    EXPECT_EQ(wind.NoiseState(), 19.19191919191919);
    ExpectCleared(wind.Filter());

    rot.SetNoises(B(127));
    for (int n = 0; n < 1000; ++n)
    {
        // Silent input shows that the filter memory checked below is filled by the wind itself and
        // not by the signal.
        Frame(rot, 0.0f, l, r);
        ASSERT_GE(wind.NoiseState(), 19.0);
        ASSERT_LT(wind.NoiseState(), 20.0);
    }
    EXPECT_NE(wind.NoiseState(), 19.19191919191919);
    EXPECT_NE(wind.Filter().buf1, 0.0f);
}

namespace
{
// What the model carries over a reset, each in turn nonzero before it.
std::vector<double> Carried(const CRotary& rot)
{
    // The order is part of the contract with kSignalMemories: the entries up to the room's second
    // feedback buffer are the seven the full reset clears, and the six from the click position on
    // survive both resets. A new entry has to go into the right group, and the count has to
    // follow.
    const auto& crossovers = rot.Voices().crossovers;
    const auto& room = rot.Enclosure().roomFilters;
    return {crossovers.StateOf(0, CRotary::kHornLane),
            crossovers.StateOf(3, CRotary::kHornLane),
            crossovers.StateOf(2, CRotary::kBassLane),
            rot.Horn().midAllpassState,
            rot.Enclosure().feedbackState,
            room.buf0[CRotary::kFeedbackLane],
            room.buf1[CRotary::kFeedbackLane],
            rot.Noises().clickPlayer.Position(),
            rot.HornRotor().CurrentSpeed(),
            rot.BassRotor().CurrentSpeed(),
            rot.GetHornPhase(),
            rot.GetBassPhase(),
            rot.Noises().wind.NoiseState()};
}
// The first seven of them are signal memories, which the full reset forgets.
constexpr size_t kSignalMemories = 7;
} // namespace

// BYPASS clears the lines and most filters and keeps the rest; the full reset
// clears those as well and keeps only the motion, the click and the noise
// generator.
TEST(RotaryReset, ClearsTheSignalMemoriesAndKeepsEverythingElse)
{
    for (bool full : {false, true})
    {
        SCOPED_TRACE(full ? "Reset" : "ResetForBypass");
        CRotary rot(44100.0f);
        // These levels, the fast speed and the noise input are there to make each carried value
        // nonzero before the reset. A value still at 0 could not show whether it was kept or
        // cleared.
        rot.SetAmbience(1.0f);
        rot.SetCabinet(1.0f);
        rot.SetNoises(1.0f);
        rot.SetFeedback(B(64));
        rot.SetSpeed(kSpeedFast);
        float l, r;
        for (int n = 0; n < 5000; ++n)
            Frame(rot, Noise(n, 0.5f), l, r);

        const std::vector<double> kept = Carried(rot);
        if (full)
            rot.Reset();
        else
            rot.ResetForBypass();

        EXPECT_TRUE(AllZero(rot.Horn().line.Values()));
        EXPECT_TRUE(AllZero(rot.Drum().bassLine.Ring()));
        const CResonantLowpass4& voice = rot.Voices().voiceFilters;
        const CResonantLowpass4& cabinet = rot.Enclosure().cabinetFilters;
        // The room's feedback lane is left out on purpose, because ResetForBypass keeps it;
        // Carried covers it for both kinds of reset.
        for (const CResonantLowpass& f :
             {voice.Lane(CRotary::kDirectLane), voice.Lane(CRotary::kCombLane), voice.Lane(CRotary::kHornEqLane),
              cabinet.Lane(0), cabinet.Lane(1), cabinet.Lane(2), cabinet.Lane(3),
              rot.Enclosure().roomFilters.Lane(CRotary::kAmbienceLane), rot.Noises().wind.Filter()})
            ExpectCleared(f);
        for (const CDiffuser& d : rot.Enclosure().ambienceDiffusers)
        {
            EXPECT_TRUE(AllZero(d.Ring()));
            EXPECT_EQ(d.Position(), 0);
        }

        const std::vector<double> after = Carried(rot);
        for (size_t i = 0; i < kept.size(); ++i)
        {
            EXPECT_NE(kept[i], 0.0) << i; // the check below means something
            // The condition groups as (full and i below 7). With the full reset, entries 0 to 6
            // must be 0 and the rest unchanged; with the bypass reset, all 13 must be unchanged to
            // the last bit.
            EXPECT_EQ(after[i], full && i < kSignalMemories ? 0.0 : kept[i]) << i;
        }
    }
}

TEST(RotaryOutput, FiniteAtBothRatesAndEveryExtreme)
{
    struct Setting
    {
        int value, speed;
        bool memphis;
    };
    const Setting settings[] = {
        {0, kSpeedSlow, false}, {64, kSpeedFast, false}, {127, kSpeedFast, true}, {127, kSpeedStop, false}};
    void (CRotary::*const handlers[])(float) = {
        &CRotary::SetHornSlow,    &CRotary::SetHornFast, &CRotary::SetBassSlow,       &CRotary::SetBassFast,
        &CRotary::SetHornUp,      &CRotary::SetHornDown, &CRotary::SetBassUp,         &CRotary::SetBassDown,
        &CRotary::SetBalance,     &CRotary::SetAmbience, &CRotary::SetCabinet,        &CRotary::SetMicAngle,
        &CRotary::SetMicDistance, &CRotary::SetHornEq,   &CRotary::SetMidReflections, &CRotary::SetDopplerIntensity,
        &CRotary::SetDryLeak,     &CRotary::SetBassPort, &CRotary::SetStopPosition,   &CRotary::SetNoises};
    for (float rate : {44100.0f, 48000.0f})
        for (const Setting& s : settings)
        {
            SCOPED_TRACE(testing::Message() << rate << " v " << s.value << " speed " << s.speed);
            CRotary rot(rate);
            for (auto h : handlers)
                (rot.*h)(B(s.value));
            // The two 64s are raw parameter values for the slow and fast bass speeds, unlike the
            // handlers above, which take 0..1.
            rot.SetMemphisStyle(s.memphis, 64, 64);
            rot.SetSpeed(s.speed);
            bool finite = true;
            float l, r;
            // One second of full-scale noise is followed by one second of silence, so the decaying
            // tails of the filters and delay lines are checked too.
            for (int n = 0; n < static_cast<int>(rate) * 2; ++n)
            {
                Frame(rot, static_cast<float>(n) < rate ? Noise(n, 1.0f) : 0.0f, l, r);
                // Once false, the flag stays false, so a single bad frame out of some 88000 fails
                // the test with one message.
                finite = finite && std::isfinite(l) && std::isfinite(r);
            }
            EXPECT_TRUE(finite);
        }
}

// Dry leak, cabinet and ambience reach both microphones alike, so each comes
// out at 1.5 times its value in both channels.
TEST(RotaryOutput, CommonTermsComeOutAtOneAndAHalfInBothChannels)
{
    void (CRotary::*const terms[])(float) = {&CRotary::SetDryLeak, &CRotary::SetCabinet, &CRotary::SetAmbience};
    for (auto term : terms)
    {
        // Two models that differ in one setting receive the same input, so subtracting their
        // outputs leaves the contribution of that term. The second is set to 0 explicitly so as
        // not to depend on the default.
        CRotary with(44100.0f), without(44100.0f);
        (with.*term)(1.0f);
        (without.*term)(0.0f);
        double energy = 0.0;
        for (int n = 0; n < 20000; ++n)
        {
            const float x = Noise(n, 0.5f);
            float l1, r1, l0, r0;
            Frame(with, x, l1, r1);
            Frame(without, x, l0, r0);
            // Rounding errors grow with the size of the sums being subtracted, so the tolerance
            // follows the output level instead of being fixed.
            const float rounding = 4e-7f * (1.0f + std::fabs(l0) + std::fabs(r0));
            ASSERT_NEAR(l1 - l0, r1 - r0, rounding) << n;
            if (term == &CRotary::SetDryLeak)
            {
                // The leak arrives in the same frame as its input, with no delay: 1.5 * 0.35 =
                // 0.525, so x = 0.4 adds 0.21 to both channels.
                ASSERT_NEAR(l1 - l0, 1.5f * 0.35f * x, rounding) << n;
            }
            energy += static_cast<double>(l1 - l0) * (l1 - l0);
        }
        // If the term never reached the output, both differences would be 0 and the channel
        // comparison would pass; this rules that out.
        EXPECT_GT(energy, 1e-3);
    }
}

TEST(RotaryOutput, BalanceAtZeroLeavesOnlyTheDrumWhichBothMicrophonesShare)
{
    CRotary rot(44100.0f);
    rot.SetBalance(0.0f);
    rot.SetSpeed(kSpeedFast);
    double energy = 0.0;
    for (int n = 0; n < 20000; ++n)
    {
        float l, r;
        Frame(rot, Noise(n, 0.5f), l, r);
        ASSERT_NEAR(l, r, 1e-5) << n;
        energy += static_cast<double>(l) * l;
    }
    EXPECT_GT(energy, 1.0); // not silence
}

TEST(TubeFeedback, AtZeroTheStateStaysNegligible)
{
    CRotary rot(44100.0f);
    float l, r;
    for (int n = 0; n < 20000; ++n)
        Frame(rot, Noise(n, 1.0f), l, r);
    // The bound is tiny but not zero, so a minute residue in the loop is accepted with input at
    // full scale.
    EXPECT_LT(std::fabs(rot.Enclosure().feedbackState), 1e-7f);
}

// The model runs in chunks (the room and the final mix over a whole chunk).
// One frame per call and long blocks of uneven length must give the very
// same bits, with the feedback loop closed, the noises on and a speed change
// on the way.
TEST(RotaryModel, LongBlocksGiveTheSameBitsAsSingleFrames)
{
    for (float rate : {44100.0f, 48000.0f})
    {
        SCOPED_TRACE(rate);
        auto make = [rate] {
            auto rot = std::make_unique<CRotary>(rate);
            rot->SetNoises(1.0f);
            rot->SetFeedback(0.5f);
            rot->SetAmbience(1.0f);
            rot->SetDryLeak(0.5f);
            rot->SetSpeed(kSpeedFast);
            return rot;
        };
        const auto single = make();
        const auto blocks = make();
        // The lengths include a single frame, the neighbours 63, 64 and 65, and blocks long enough
        // to need several chunks. The 14 rounds go through the list twice, with the speed change
        // at the start of the second pass, after 2700 frames.
        const int lengths[] = {1, 63, 64, 65, 500, 7, 2000};
        int frame = 0;
        for (int round = 0; round < 14; ++round)
        {
            if (round == 7)
            {
                single->SetSpeed(kSpeedSlow);
                blocks->SetSpeed(kSpeedSlow);
            }
            const int n = lengths[static_cast<size_t>(round) % std::size(lengths)];
            std::vector<float> l1(static_cast<size_t>(n)), r1(l1), l2(l1), r2(l1);
            for (int i = 0; i < n; ++i)
                Frame(*single, Noise(frame + i, 0.5f), l1[static_cast<size_t>(i)], r1[static_cast<size_t>(i)]);
            // The block callback counts from 0 in each call, so the running frame number is added
            // to give both models the same input.
            blocks->Process([frame](int i) { return Noise(frame + i, 0.5f); }, l2.data(), r2.data(), n);
            // Exact equality, stopping at the first difference: with feedback closed, one
            // deviating sample would spread into everything after it.
            ASSERT_EQ(l1, l2) << "round " << round;
            ASSERT_EQ(r1, r2) << "round " << round;
            frame += n;
        }
    }
}
