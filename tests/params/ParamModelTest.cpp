#include "params/ParamTables.h"
#include "params/ParamValues.h"
#include "params/SpeedLever.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace NALU52param;

namespace
{
std::string Id(int index)
{
    return FxParams[index].id;
}
} // namespace

TEST(ValueModel, EveryIntegerOfEveryParameterRoundTrips)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const FxParam& p = FxParams[i];
        SCOPED_TRACE(Id(i));
        float previous = -1.0f;
        for (int n = 0; n <= p.maxValue; ++n)
        {
            const float v = NormalisedValue(p, n);
            ASSERT_EQ(ToIntegerValue(p.maxValue, v), n) << n;
            ASSERT_GT(v, previous) << n;
            ASSERT_LE(v, 1.0f) << n;
            previous = v;
            // What the host is shown is what the stage is given.
            if (!IsSwitch(p))
            {
                ASSERT_EQ(StageFraction(n), v) << n;
            }
        }
        EXPECT_EQ(NormalisedValue(p, 0), 0.0f);
        EXPECT_EQ(NormalisedValue(p, p.maxValue), 1.0f);
        EXPECT_EQ(ToIntegerValue(p.maxValue, NormalisedDefault(p)), p.defaultValue);
    }
}

TEST(ValueModel, TruncationAtTheEdges)
{
    struct Case
    {
        int max;
        float v;
        int n;
    };
    const Case cases[] = {
        {127, 64.0f / 127.0f, 64},
        {1, 0.5f, 0},
        {1, 1.0f, 1},
        {1, 0.99999f, 0},
        {127, 1.5f, 190},
        {127, -0.5f, -63},
        {127, 1e30f, INT32_MAX},
        {127, -1e30f, INT32_MIN},
        {127, std::nanf(""), INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToIntegerValue(c.max, c.v), c.n) << c.max << " " << c.v;
}

TEST(ValueModel, AControllerValueTurnsASwitchOnOnlyAtTheTop)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const FxParam& p = FxParams[i];
        SCOPED_TRACE(Id(i));
        for (int c = 0; c <= kContinuousMax; ++c)
        {
            const int expected = IsSwitch(p) ? (c == kContinuousMax ? 1 : 0) : c;
            ASSERT_EQ(ToIntegerValue(p.maxValue, ControllerToNormalised(c)), expected) << c;
        }
    }
}

TEST(SpeedLever, ZonesOverTheWholeTravel)
{
    struct Range
    {
        int from, to;
        LeverZone zone;
    };
    const Range ranges[] = {{0, 31, LeverZone::slow}, {32, 95, LeverZone::stop}, {96, 127, LeverZone::fast}};
    for (const auto& r : ranges)
        for (int n = r.from; n <= r.to; ++n)
            EXPECT_EQ(LeverZoneAt(n), r.zone) << n;
}

TEST(SpeedLever, TheEditorsLeverStepsReadAsTheirZones)
{
    // The editor's lever has three steps over 0..1; each is read as a
    // position on the continuous scale, and the display puts the lever back
    // on the step of the zone it shows.
    for (LeverZone zone : {LeverZone::slow, LeverZone::stop, LeverZone::fast})
    {
        const float position = static_cast<float>(LeverStep(zone)) / 2.0f;
        EXPECT_EQ(LeverZoneAt(ToIntegerValue(kContinuousMax, position)), zone) << position;
    }
}

TEST(SpeedLever, TheDisplayShowsWhatEachSourceLeaves)
{
    struct Case
    {
        const char* source;
        int slowFast, runStop;
        LeverZone shown;
    };
    const Case cases[] = {
        // The editor writes both switches; its STOP sets Slow/Fast to slow.
        {"editor slow", 0, 0, LeverZone::slow},
        {"editor stop", 0, 1, LeverZone::stop},
        {"editor fast", 1, 0, LeverZone::fast},
        // A controller's STOP leaves Slow/Fast where it was: still shown as
        // stop, and leaving the brake returns to that speed.
        {"controller stop after fast", 1, 1, LeverZone::stop},
        // The pedal only ever selects a speed and releases the brake.
        {"pedal up", 0, 0, LeverZone::slow},
        {"pedal down", 1, 0, LeverZone::fast},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownLeverZone(c.slowFast, c.runStop), c.shown) << c.source;
}

TEST(Lookup, EveryIdFindsItsOwnRow)
{
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ(FindParamIndex(FxParams[i].id), i) << Id(i);
    for (int g = 0; g < kNumGroups; ++g)
        EXPECT_EQ(FindGroupIndex(ParamGroupNames[g].group), g) << ParamGroupNames[g].group;
}

TEST(Lookup, OnlyTheExactTextMatches)
{
    // Near misses of real ids: a prefix, a longer text, other case, a
    // group or a name where an id belongs.
    for (const char* id : {"", "rot_h", "rot_hs2", "ROT_HS", "rot_hs ", "kx7_rot", "Volume", "veq"})
        EXPECT_EQ(FindParamIndex(id), -1) << '"' << id << '"';
    for (const char* group : {"", "kx7", "KX7_ROT", "kx7_rot_", "rot_hs", "ROTARY SIMULATOR"})
        EXPECT_EQ(FindGroupIndex(group), -1) << '"' << group << '"';
}
