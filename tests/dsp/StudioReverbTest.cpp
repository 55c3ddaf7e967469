/*
 * Checks CStudioReverb, its filter and its oscillator against tables of line lengths and
 * coefficients, and by sending noise, impulses and silence through Process. Parameters go in
 * through Set as controller values from 0 to 127, and results come back through getters for sizes,
 * buffers and states or through WetEnergy, which subtracts the dry input. Tests that expect a line
 * or state to survive or be cleared play noise first, because empty lines would satisfy them
 * anyway. The replaced operator new serves the whole program but counts only while a test has
 * switched counting on.
 */
#include "params/ParamTables.h"
#include "StudioReverb.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
#include <vector>

using namespace CZelReverb;
using namespace NALU52param;

// Heap allocations are counted while gCountAllocations is set, so a test can
// prove that a stretch of audio-thread work never allocates.
namespace
{
// Both atomics are initialised by constant expressions, so they are ready even for allocations
// made while other globals are still being constructed.
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};
} // namespace

// Replaces the global allocation function of the whole test program. Since the memory comes from
// malloc, the delete operators below have to be replaced along with it and hand it back to free.
void* operator new(std::size_t n)
{
    if (gCountAllocations.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must return a usable pointer even for size 0, so
    // one byte is requested instead.
    if (void* p = std::malloc(n != 0 ? n : 1))
        return p;
    throw std::bad_alloc();
}
// Goes through the single-object form, so an array allocation is counted exactly once.
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
// The sized forms ignore the size, as free needs no more than the pointer.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
using Handler = void (CStudioReverb::*)(float);

// The eight handlers in parameter order, Level (29) to Low Shelf (36).
constexpr Handler kHandlers[8] = {&CStudioReverb::SetLevel,     &CStudioReverb::SetDecay,    &CStudioReverb::SetDamp,
                                  &CStudioReverb::SetDiffusion, &CStudioReverb::SetPreDelay, &CStudioReverb::setSize,
                                  &CStudioReverb::SetHighShelf, &CStudioReverb::SetLowShelf};

// The index must lie between kReverbLevel and kReverbLowShelf, or the lookup leaves the table.
// Damp is index 31, so it picks entry 31 - 29 = 2, and value 127 reaches SetDamp as 1.0.
void Set(CStudioReverb& r, int index, int value)
{
    (r.*kHandlers[index - kReverbLevel])(static_cast<float>(value) / 127.0f);
}

// A reverb as the parameter pass after creation leaves it.
CStudioReverb AtDefaults(float rate)
{
    CStudioReverb r(rate);
    for (int i = kReverbLevel; i <= kReverbLowShelf; ++i)
        Set(r, i, FxParams[i].defaultValue);
    return r;
}

// Runs n frames of noise (or silence) and returns the mean wet energy of
// both channels, the wet part being what the reverb added.
double WetEnergy(CStudioReverb& r, int n, bool noise, std::mt19937& rng)
{
    // Callers also use this just to fill or drain the reverb and drop the result. Silence draws
    // nothing from rng, so a silent stretch does not shift the noise that follows. n must be above
    // 0 because of the division at the end.
    std::uniform_real_distribution<float> u(-0.5f, 0.5f);
    double energy = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const float inL = noise ? u(rng) : 0.0f;
        const float inR = noise ? u(rng) : 0.0f;
        float l = inL;
        float r2 = inR;
        // Process works in place, so the dry input is kept in inL and inR to be subtracted
        // afterwards.
        r.Process(&l, &r2, 1);
        energy += double(l - inL) * double(l - inL) + double(r2 - inR) * double(r2 - inR);
    }
    // The squares of both channels are summed and divided by frames, not by samples, so stretches
    // of different length stay comparable.
    return energy / n;
}

template <size_t N>
std::array<int, N> Sizes(const std::array<CReverbDelay, N>& lines)
{
    std::array<int, N> s{};
    for (size_t i = 0; i < N; ++i)
        s[i] = lines[i].Size();
    return s;
}

// The tank lines are of another type than the diffusers and ring all-passes, so the template above
// does not take them.
std::array<int, 4> Sizes(const std::array<CTankDelay, 4>& lines)
{
    return {lines[0].Size(), lines[1].Size(), lines[2].Size(), lines[3].Size()};
}

} // namespace

TEST(StudioReverbLengths, LinesAtCreation)
{
    struct Row
    {
        float rate;
        std::array<int, 4> diffusers;
        std::array<int, 4> tank;
        std::array<int, 8> ring;
        int preDelay;
    };
    const Row rows[] = {
        {44100.0f,
         {207, 299, 445, 599},
         {4789, 3960, 5349, 5979},
         {1680, 2354, 1940, 1803, 2125, 2663, 1711, 1856},
         864},
        {48000.0f,
         {225, 326, 484, 652},
         {5212, 4310, 5822, 6508},
         {1828, 2563, 2112, 1963, 2313, 2899, 1862, 2020},
         940},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.rate);
        const CStudioReverb r(row.rate);
        EXPECT_EQ(Sizes(r.Diffusers()), row.diffusers);
        EXPECT_EQ(Sizes(r.TankDelays()), row.tank);
        EXPECT_EQ(Sizes(r.TankAllpasses()), row.ring);
        EXPECT_EQ(r.PreDelay().Size(), row.preDelay);
        // Exact equality holds because multiplying a float by 0.25 changes just its exponent.
        EXPECT_EQ(r.QuarterRate(), 0.25f * row.rate);
    }
}

TEST(StudioReverbLengths, RoomSizeResizesOnlyTheRingAllpasses)
{
    struct Row
    {
        float rate;
        int value;
        std::array<int, 8> ring;
    };
    // Value 127 makes the ring lines about thirteen times as long as value 0: the first goes from
    // 420 to 5460 frames at 44100.
    const Row rows[] = {
        {44100.0f, 0, {420, 588, 485, 450, 531, 665, 427, 464}},
        {44100.0f, 64, {1700, 2382, 1963, 1825, 2150, 2695, 1731, 1878}},
        {44100.0f, 127, {5460, 7653, 6306, 5861, 6908, 8656, 5561, 6033}},
        {48000.0f, 0, {457, 640, 528, 490, 578, 724, 465, 505}},
        {48000.0f, 64, {1850, 2593, 2137, 1986, 2341, 2933, 1884, 2044}},
        {48000.0f, 127, {5943, 8330, 6864, 6380, 7519, 9422, 6052, 6567}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.rate << " Room Size " << row.value);
        CStudioReverb r(row.rate);
        // Taken from this same reverb before the change, so the test needs no second copy of the
        // creation table.
        const auto diffusers = Sizes(r.Diffusers());
        const auto tank = Sizes(r.TankDelays());
        const int preDelay = r.PreDelay().Size();
        Set(r, kReverbRoomSize, row.value);
        EXPECT_EQ(Sizes(r.TankAllpasses()), row.ring);
        EXPECT_EQ(Sizes(r.Diffusers()), diffusers);
        EXPECT_EQ(Sizes(r.TankDelays()), tank);
        EXPECT_EQ(r.PreDelay().Size(), preDelay);
    }
}

TEST(StudioReverbLengths, PreDelay)
{
    struct Row
    {
        float rate;
        int value;
        int size;
    };
    // The sizes fit rate * (0.01 + 0.24 * b * b), cut to whole frames, with b = value / 127. Value
    // 30 at 44100 gives 441 + 590.6 = 1031.6, hence 1031; the ends are a hundredth and a quarter
    // of a second.
    const Row rows[] = {
        {44100.0f, 0, 441}, {44100.0f, 30, 1031}, {44100.0f, 127, 11025},
        {48000.0f, 0, 480}, {48000.0f, 30, 1122}, {48000.0f, 127, 12000},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.rate << " Pre-Delay " << row.value);
        CStudioReverb r(row.rate);
        const auto ring = Sizes(r.TankAllpasses());
        Set(r, kReverbPreDelay, row.value);
        EXPECT_EQ(r.PreDelay().Size(), row.size);
        EXPECT_EQ(Sizes(r.TankAllpasses()), ring);
    }
}

// A resize restarts its own lines empty and leaves every other line ringing.
TEST(StudioReverbLengths, ResizeEmptiesOnlyItsOwnLines)
{
    std::mt19937 rng(7);
    CStudioReverb r = AtDefaults(44100.0f);
    // Without sound in the lines, the comparisons below would merely compare zeros with zeros.
    WetEnergy(r, 20000, true, rng);

    // Plain auto makes copies. A reference would follow the reverb through the resize and compare
    // it with itself.
    const auto tankBefore = r.TankDelays();
    const auto diffusersBefore = r.Diffusers();
    const auto preDelayBefore = r.PreDelay().Buffer();
    Set(r, kReverbRoomSize, 127);
    for (const auto& a : r.TankAllpasses())
    {
        EXPECT_EQ(a.Position(), 0);
        EXPECT_TRUE(AllZero(a.Buffer()));
    }
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(r.TankDelays()[i].Buffer(), tankBefore[i].Buffer());
        EXPECT_EQ(r.TankDelays()[i].Position(), tankBefore[i].Position());
        EXPECT_EQ(r.Diffusers()[i].Buffer(), diffusersBefore[i].Buffer());
    }
    EXPECT_EQ(r.PreDelay().Buffer(), preDelayBefore);

    // The Room Size change has just emptied the ring, so it is filled again before checking that a
    // Pre-Delay change leaves it alone.
    WetEnergy(r, 20000, true, rng);
    const auto ringBefore = r.TankAllpasses();
    Set(r, kReverbPreDelay, 127);
    EXPECT_EQ(r.PreDelay().Position(), 0);
    EXPECT_TRUE(AllZero(r.PreDelay().Buffer()));
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(r.TankAllpasses()[i].Buffer(), ringBefore[i].Buffer());
}

TEST(StudioReverbHandlers, ValuesAtEndsAndDefaults)
{
    using Getter = float (*)(const CStudioReverb&);
    struct Row
    {
        int index;
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        Getter get;
        float at0;
        float at1;
        float atDefault;
    };
    // Two pairs of rows belong together: pass is 1 - damp, 0.05 against 0.95 at the top, and the
    // ring all-passes lie 0.1 above the input ones, 0.81 against 0.71. Several getters read the
    // last member of their group; the loops at the end of the test tie the others to it.
    const Row rows[] = {
        {kReverbLevel, "level", [](const CStudioReverb& r) { return r.Level(); }, 0.0f, 0.5625f, 0.023576f},
        {kReverbDecay, "decay", [](const CStudioReverb& r) { return r.Decay(); }, 0.3f, 0.92f, 0.61244f},
        {kReverbDamp, "damp", [](const CStudioReverb& r) { return r.Dampers().Damp(3); }, 0.0f, 0.95f, 0.47874f},
        {kReverbDamp, "pass", [](const CStudioReverb& r) { return r.Dampers().Pass(0); }, 1.0f, 0.05f, 0.52126f},
        {kReverbDiffusion, "input all-pass", [](const CStudioReverb& r) { return r.Diffusers()[3].Coefficient(); },
         0.01f, 0.71f, 0.50692f},
        {kReverbDiffusion, "ring all-pass", [](const CStudioReverb& r) { return r.TankAllpasses()[7].Coefficient(); },
         0.11f, 0.81f, 0.60692f},
        {kReverbHighShelf, "high-pass g", [](const CStudioReverb& r) { return r.HighPass().G(); }, 0.0f, 1.0f, 0.0248f},
        {kReverbLowShelf, "low-pass g", [](const CStudioReverb& r) { return r.LowPass().G(); }, 0.0f, 1.0f, 0.787402f},
    };
    for (float rate : {44100.0f, 48000.0f})
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message() << rate << " " << row.what);
            CStudioReverb r(rate);
            Set(r, row.index, 0);
            EXPECT_NEAR(row.get(r), row.at0, 1e-6f);
            Set(r, row.index, 127);
            EXPECT_NEAR(row.get(r), row.at1, 1e-6f);
            Set(r, row.index, FxParams[row.index].defaultValue);
            // The tolerance is wider than at the ends because the defaults in the table are
            // rounded decimals.
            EXPECT_NEAR(row.get(r), row.atDefault, 5e-6f);
        }

    // Every damper and every all-pass of a group follows its handler.
    CStudioReverb r(44100.0f);
    Set(r, kReverbDamp, 127);
    Set(r, kReverbDiffusion, 0);
    // Members are compared with member 0 bit for bit; together with the rows above, which check
    // the values themselves, this covers the whole group.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(r.Dampers().Damp(s), r.Dampers().Damp(0));
    for (const auto& d : r.Diffusers())
        EXPECT_EQ(d.Coefficient(), r.Diffusers()[0].Coefficient());
    for (const auto& d : r.TankAllpasses())
        EXPECT_EQ(d.Coefficient(), r.TankAllpasses()[0].Coefficient());
}

// The impulse enters the pre-delay one frame late, because the low-pass
// section's output only moves a frame after its input; it then reaches both
// wet outputs together, size - 1 frames after it entered.
TEST(StudioReverbSignal, ImpulseReachesBothOutputsAfterThePreDelay)
{
    struct Row
    {
        float rate;
        int preDelay;
        int framesInPreDelay;
    };
    // The expected frames are the line sizes of the PreDelay test less one: 1031 gives 1030 and
    // 12000 gives 11999.
    const Row rows[] = {{44100.0f, 30, 1030}, {48000.0f, 30, 1121}, {44100.0f, 0, 440}, {48000.0f, 127, 11999}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.rate << " Pre-Delay " << row.preDelay);
        CStudioReverb r = AtDefaults(row.rate);
        Set(r, kReverbPreDelay, row.preDelay);
        int firstLeft = -1;
        int firstRight = -1;
        // 13000 frames go past the latest expected arrival, 1 + 11999 = 12000. An output that
        // stays dry leaves its -1 in place and fails the check.
        for (int i = 0; i < 13000 && (firstLeft < 0 || firstRight < 0); ++i)
        {
            // The impulse enters on the left alone, yet the right output has to answer in the same
            // frame as the left.
            float l = i == 0 ? 1.0f : 0.0f;
            const float inL = l;
            float rr = 0.0f;
            r.Process(&l, &rr, 1);
            // On the left any difference from the dry input is wet sound; the right input is 0
            // throughout, so there any nonzero output is.
            if (firstLeft < 0 && l != inL)
                firstLeft = i;
            if (firstRight < 0 && rr != 0.0f)
                firstRight = i;
        }
        EXPECT_EQ(firstLeft, 1 + row.framesInPreDelay);
        EXPECT_EQ(firstRight, 1 + row.framesInPreDelay);
    }
}

TEST(StudioReverbSignal, LevelZeroPassesBothChannelsBitIdenticalWhileFilling)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    CStudioReverb r = AtDefaults(44100.0f);
    Set(r, kReverbLevel, 0);
    for (int i = 0; i < 30000; ++i)
    {
        const float inL = u(rng);
        const float inR = u(rng);
        float l = inL;
        float rr = inR;
        r.Process(&l, &rr, 1);
        ASSERT_EQ(l, inL) << i;
        ASSERT_EQ(rr, inR) << i;
    }
    // The input is silent from here on, so what is heard must have been stored while Level was 0.
    // If Process skipped its work at Level 0, the lines would be empty and the energy 0.
    Set(r, kReverbLevel, 127);
    EXPECT_GT(WetEnergy(r, 100, false, rng), 1e-6);
}

// With silent input the wet level falls second after second, even at the
// settings that ring longest.
TEST(StudioReverbSignal, TailDiesAwayAtExtremeSettings)
{
    struct Row
    {
        float rate;
        int decay, diffusion, damp, roomSize, highShelf;
    };
    const Row rows[] = {
        {44100.0f, 127, 127, 0, 127, 0},
        {48000.0f, 127, 127, 0, 127, 0},
        {44100.0f, 127, 127, 127, 0, 0},
        {44100.0f, 127, 0, 0, 0, 127},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.rate << " decay " << row.decay << " diffusion " << row.diffusion
                                        << " damp " << row.damp << " size " << row.roomSize);
        std::mt19937 rng(11);
        CStudioReverb r = AtDefaults(row.rate);
        // Level and Low Shelf go to the top, so the tail is measured at full wet level with the
        // low-pass coefficient at 1.
        Set(r, kReverbLevel, 127);
        Set(r, kReverbLowShelf, 127);
        Set(r, kReverbDecay, row.decay);
        Set(r, kReverbDiffusion, row.diffusion);
        Set(r, kReverbDamp, row.damp);
        Set(r, kReverbRoomSize, row.roomSize);
        Set(r, kReverbHighShelf, row.highShelf);
        const int second = static_cast<int>(row.rate);
        const double playing = WetEnergy(r, second, true, rng);
        // The first silent second may hold up to four times the energy of the playing second, 6 dB
        // more, because a long reverb can still be building up when the noise stops. After that
        // each second must be quieter than the one before.
        double previous = playing * 4.0;
        double last = 0.0;
        for (int s = 0; s < 10; ++s)
        {
            last = WetEnergy(r, second, false, rng);
            EXPECT_LT(last, previous) << "second " << s + 1;
            previous = last;
        }
        // The values are energies, so 10 * log10 applies: after ten seconds the tail must be below
        // a hundredth of the playing energy.
        EXPECT_LT(10.0 * std::log10(last / playing), -20.0);
    }
}

TEST(ReverbFilter, ZeroCoefficientFreezesTheStates)
{
    CReverbFilter f(44100.0f);
    for (float x : {0.3f, -1.0f, 0.7f})
        EXPECT_EQ(f.HighPass(x), x); // from empty states, g = 0 passes the input

    // A coefficient above 0 lets the input move both states away from 0, so that freezing them can
    // be seen.
    f.SetCoefficient(0.3f);
    for (float x : {0.3f, -1.0f, 0.7f, 0.2f})
        f.HighPass(x);
    f.SetCoefficient(0.0f);
    const float low = f.Low();
    const float band = f.Band();
    // With states of 0 the checks below would reduce to passing the input and would show nothing
    // about freezing.
    ASSERT_NE(low, 0.0f);
    ASSERT_NE(band, 0.0f);
    for (float x : {0.5f, -0.25f, 1.0f})
    {
        // With g = 0 the high-pass output is the input less both frozen states, subtracted in this
        // order so that the bits agree, and the low-pass output is the low state whatever the
        // input.
        EXPECT_EQ(f.HighPass(x), x - low - band);
        EXPECT_EQ(f.LowPass(x), low);
    }
    EXPECT_EQ(f.Low(), low);
    EXPECT_EQ(f.Band(), band);
}

// Low Shelf 0 after a reset feeds the reverb nothing but zeros.
TEST(StudioReverbSignal, LowShelfZeroAfterResetAddsNothing)
{
    std::mt19937 rng(5);
    CStudioReverb r = AtDefaults(44100.0f);
    WetEnergy(r, 5000, true, rng);
    Set(r, kReverbLowShelf, 0);
    Set(r, kReverbLevel, 127);
    // At coefficient 0 the low-pass keeps returning its stored low state. Reset sets that state to
    // 0 and also empties the lines filled by the noise; without it, the old sound would still be
    // heard at full Level.
    r.Reset();
    EXPECT_EQ(WetEnergy(r, 20000, true, rng), 0.0);
}

TEST(StudioReverbReset, EmptiesEveryLineAndStateWhileTheOscillatorsRunOn)
{
    std::mt19937 rng(9);
    CStudioReverb r = AtDefaults(48000.0f);
    WetEnergy(r, 30000, true, rng);
    // Phases, sizes and coefficients are noted before the reset, since Reset must clear the sound
    // but keep the settings and leave the oscillators where they are.
    const float phaseA = r.LfoA().Phase();
    const float phaseB = r.LfoB().Phase();
    const auto ring = Sizes(r.TankAllpasses());
    const float decay = r.Decay();
    const float coefficient = r.Diffusers()[0].Coefficient();
    // The position checks after the reset mean something only if the line was away from its start
    // before.
    ASSERT_NE(r.TankDelays()[0].Position(), 0);

    r.Reset();

    EXPECT_EQ(r.PreDelay().Position(), 0);
    EXPECT_TRUE(AllZero(r.PreDelay().Buffer()));
    for (const auto& d : r.Diffusers())
    {
        EXPECT_EQ(d.Position(), 0);
        EXPECT_TRUE(AllZero(d.Buffer()));
    }
    for (const auto& d : r.TankAllpasses())
    {
        EXPECT_EQ(d.Position(), 0);
        EXPECT_TRUE(AllZero(d.Buffer()));
    }
    for (const auto& d : r.TankDelays())
    {
        EXPECT_EQ(d.Position(), 0);
        EXPECT_TRUE(AllZero(d.Buffer()));
    }
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(r.Dampers().State(s), 0.0f);
    for (const auto* f : {&r.HighPass(), &r.LowPass()})
    {
        EXPECT_EQ(f->Low(), 0.0f);
        EXPECT_EQ(f->Band(), 0.0f);
    }
    EXPECT_EQ(r.LfoA().Phase(), phaseA);
    EXPECT_EQ(r.LfoB().Phase(), phaseB);
    EXPECT_EQ(Sizes(r.TankAllpasses()), ring);
    EXPECT_EQ(r.Decay(), decay);
    EXPECT_EQ(r.Diffusers()[0].Coefficient(), coefficient);

    // Silence after a reset stays silent, and the oscillators keep turning.
    EXPECT_EQ(WetEnergy(r, 1000, false, rng), 0.0);
    // The oscillators advance with the frames processed, whether or not there is sound to
    // modulate.
    EXPECT_NE(r.LfoA().Phase(), phaseA);
}

TEST(ReverbLfo, StaysWithinHalfATurnAndItsRange)
{
    const float depth = 0.0035f;
    // The second argument is the phase step in radians. About 0.0000926 per frame makes 40.8
    // radians over the 441000 steps below, some thirteen half turns, so the wrap is passed many
    // times.
    CReverbLfo o(depth, 4.0840702f * (1.0f / 44100.0f));
    EXPECT_EQ(o.Table()[0], 0.5f);
    EXPECT_EQ(o.Table()[512], 0.5f);
    // One step of a quarter turn from 0 lands exactly on pi / 2.
    CReverbLfo peak(depth, CReverbLfo::kPi / 2.0f);
    // The middle of the half turn is where the tap reaches its maximum, 0.5 + depth.
    peak.Step();
    ASSERT_EQ(peak.Phase(), CReverbLfo::kPi / 2.0f);
    EXPECT_NEAR(CReverbLfo::Taps(peak, peak)[0], 0.5f + depth, 1e-7f);
    bool wrapped = false;
    for (int i = 0; i < 441000; ++i)
    {
        const float before = o.Phase();
        o.Step();
        // The phase falls from one step to the next only when it wraps, so a single fall is proof
        // of a wrap.
        wrapped = wrapped || o.Phase() < before;
        // The allowed range is open at 0 and closed at pi: a phase of exactly pi is kept and
        // wrapped on a later step.
        ASSERT_GT(o.Phase(), 0.0f);
        ASSERT_LE(o.Phase(), CReverbLfo::kPi);
        // The oscillator is passed for both arguments, as one is enough here; lane 0 reads at its
        // phase and lane 1 a quarter radian behind.
        const Float4 taps = CReverbLfo::Taps(o, o);
        for (float m : {taps[0], taps[1]})
        {
            ASSERT_GE(m, 0.5f);
            ASSERT_LE(m, 0.5f + depth + 1e-7f);
        }
    }
    EXPECT_TRUE(wrapped);
}

// Half a turn in two equal steps lands exactly on pi, which is not wrapped;
// the read there must end on the table's last entry. A NaN placed right
// behind the table shows any read of an entry past it.
TEST(ReverbLfo, ReadAtExactlyPiStaysInsideTheTable)
{
    struct Guarded
    {
        CReverbLfo lfo{0.0035f, CReverbLfo::kPi / 2.0f};
        float guard = std::numeric_limits<float>::quiet_NaN();
    } g;
    // The guard must follow the oscillator without padding, otherwise a read one past the end
    // would miss the NaN.
    static_assert(offsetof(Guarded, guard) == offsetof(Guarded, lfo) + sizeof(CReverbLfo));
    auto& o = g.lfo;
    o.Step();
    o.Step();
    // Doubling a float is exact, so two steps of pi / 2 give kPi to the last bit; the test depends
    // on that.
    ASSERT_EQ(o.Phase(), CReverbLfo::kPi);
    const Float4 taps = CReverbLfo::Taps(o, o);
    // Even a read of the guard with a weight of 0 would turn the tap into NaN, and a NaN fails
    // this check.
    EXPECT_NEAR(taps[0], o.Table()[512], 1e-7f);
    EXPECT_NEAR(taps[0], 0.5f, 1e-7f);
    // A quarter radian behind pi, interpolated between its two entries.
    const float pos = o.Scale() * (CReverbLfo::kPi - 0.25f);
    // The cast drops the fraction and leaves the lower entry; the fraction is then the weight of
    // the upper one.
    const size_t i = static_cast<size_t>(pos);
    EXPECT_EQ(taps[1], o.Table()[i] + (pos - static_cast<float>(i)) * (o.Table()[i + 1] - o.Table()[i]));
}

// Pre-Delay and Room Size changes arrive between blocks on the audio
// thread; rendering with both changing every block must never allocate.
TEST(StudioReverbRealTime, ResizingEveryBlockDoesNotAllocate)
{
    CStudioReverb r = AtDefaults(44100.0f);
    constexpr int kBlocks = 400;
    constexpr int kFrames = 64;
    float sink = 0.0f;
    // Counting starts after the reverb is built, so that its construction is left out, and the
    // counter is cleared before the flag goes up.
    gAllocations = 0;
    gCountAllocations = true;
    for (int block = 0; block < kBlocks; ++block)
    {
        // Sweeps both ends of the range, so every line reaches its longest.
        const int value = (block * 37) % 128;
        // 37 is odd, so value takes all 128 settings within 128 blocks. Block 0 sends 127 to both;
        // block 1 sends 37 to Pre-Delay and 90 to Room Size, as the two sweep in opposite
        // directions.
        Set(r, kReverbPreDelay, block % 5 == 0 ? 127 : value);
        Set(r, kReverbRoomSize, block % 7 == 0 ? 127 : 127 - value);
        for (int i = 0; i < kFrames; ++i)
        {
            float l = static_cast<float>((i * 13) % 64 - 32) / 64.0f;
            float rr = -l;
            r.Process(&l, &rr, 1);
            // Gathers the output so that the last check can tell whether it stayed finite.
            sink += l + rr;
        }
    }
    // Counting ends before the expectations, as the test framework may allocate memory of its own.
    gCountAllocations = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_TRUE(std::isfinite(sink));
}

// The reverb runs in chunks whose reads go ahead of their writes. One frame
// per call is the plain frame-by-frame order; long blocks of uneven length
// must give the very same bits, with the shortest and the longest lines.
TEST(StudioReverbSignal, LongBlocksGiveTheSameBitsAsSingleFrames)
{
    struct Row
    {
        float rate;
        int roomSize, preDelay, diffusion;
    };
    const Row rows[] = {{44100.0f, 0, 0, 127}, {48000.0f, 127, 127, 0}, {44100.0f, 64, 30, 90}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.rate << " Room Size " << row.roomSize);
        CStudioReverb single = AtDefaults(row.rate);
        Set(single, kReverbRoomSize, row.roomSize);
        Set(single, kReverbPreDelay, row.preDelay);
        Set(single, kReverbDiffusion, row.diffusion);
        Set(single, kReverbLevel, 127);
        // Copied after the settings and before any sound, so both reverbs start from the same
        // state.
        CStudioReverb blocks = single;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-0.5f, 0.5f);
        // 63, 64 and 65 lie on both sides of a block of 64, and 4096 is a long run in one call.
        // Twelve rounds go past the seven lengths, so round 7 starts again with 1 on lines that
        // already hold sound.
        const int lengths[] = {1, 63, 64, 65, 500, 4096, 7};
        std::vector<float> l1, r1, l2, r2;
        for (int round = 0; round < 12; ++round)
        {
            const int n = lengths[static_cast<size_t>(round) % std::size(lengths)];
            l1.resize(static_cast<size_t>(n));
            r1.resize(static_cast<size_t>(n));
            for (size_t i = 0; i < l1.size(); ++i)
            {
                l1[i] = u(rng);
                r1[i] = round > 8 ? 0.0f : u(rng); // the tail too
            }
            // Process overwrites its input, so the second pair is copied before either reverb
            // runs.
            l2 = l1;
            r2 = r1;
            for (int i = 0; i < n; ++i)
                single.Process(&l1[static_cast<size_t>(i)], &r1[static_cast<size_t>(i)], 1);
            blocks.Process(l2.data(), r2.data(), n);
            // ASSERT ends the test at the first round that differs, since both reverbs carry their
            // state on and later rounds would differ as well.
            ASSERT_EQ(l1, l2) << "round " << round;
            ASSERT_EQ(r1, r2) << "round " << round;
        }
    }
}
