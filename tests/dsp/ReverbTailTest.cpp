#include "params/ParamTables.h"
#include "ReverbTail.h"
#include "StudioReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

using namespace CZelReverb;
using namespace NALU52param;

namespace
{
ReverbSettings Defaults()
{
    const auto d = [](int index) { return FxParams[index].defaultValue; };
    return {d(kReverbLevel),    d(kReverbDecay),    d(kReverbDamp),      d(kReverbDiffusion),
            d(kReverbPreDelay), d(kReverbRoomSize), d(kReverbHighShelf), d(kReverbLowShelf)};
}

float Unit(int value)
{
    return static_cast<float>(value) / 127.0f;
}

// Seconds from an impulse into the reverb until the energy of its wet output,
// taken over 10 ms windows, stays 90 dB below its loudest window. Renders
// `seconds` of output; a result of `seconds` means it had not yet fallen.
double MeasuredTail(float rate, const ReverbSettings& s, double seconds)
{
    CStudioReverb reverb(rate);
    reverb.SetLevel(Unit(s.level));
    reverb.SetDecay(Unit(s.decay));
    reverb.SetDamp(Unit(s.damp));
    reverb.SetDiffusion(Unit(s.diffusion));
    reverb.SetPreDelay(Unit(s.preDelay));
    reverb.setSize(Unit(s.roomSize));
    reverb.SetHighShelf(Unit(s.highShelf));
    reverb.SetLowShelf(Unit(s.lowShelf));

    const int window = static_cast<int>(rate / 100.0f);
    const int windows = static_cast<int>(seconds * 100.0);
    std::vector<float> left(static_cast<size_t>(window));
    std::vector<float> right(static_cast<size_t>(window));
    std::vector<double> energy;
    for (int w = 0; w < windows; ++w)
    {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        left[0] = w == 0 ? 1.0f : 0.0f;
        reverb.Process(left.data(), right.data(), window);
        if (w == 0)
            left[0] -= 1.0f; // the dry impulse
        double e = 0.0;
        for (size_t j = 0; j < static_cast<size_t>(window); ++j)
            e += double(left[j]) * left[j] + double(right[j]) * right[j];
        energy.push_back(e);
    }
    const double peak = *std::max_element(energy.begin(), energy.end());
    int last = 0;
    for (int w = 0; w < windows; ++w)
        if (energy[static_cast<size_t>(w)] >= peak * 1e-9)
            last = w;
    return (last + 1) / 100.0;
}
} // namespace

// The reported tail against the rendered one over a grid of Decay, Damp and
// Room Size, and at the ends of Diffusion and High Shelf, where the
// all-passes ring longest and the lows pass: never shorter, and never so much
// longer that a host keeps processing silence for long.
TEST(ReverbTail, CoversTheMeasuredDecayWithoutOvershooting)
{
    const ReverbSettings defaults = Defaults();
    struct Case
    {
        float rate;
        int decay, damp, roomSize, diffusion, highShelf;
    };
    std::vector<Case> cases;
    for (int decay : {0, 32, 64, 96, 127})
        for (int damp : {0, 64, 127})
            for (int roomSize : {0, 32, 64, 96, 127})
                cases.push_back({44100.0f, decay, damp, roomSize, defaults.diffusion, defaults.highShelf});
    const Case more[] = {
        {48000.0f, 0, 64, 64, defaults.diffusion, defaults.highShelf},
        {48000.0f, 64, 0, 127, defaults.diffusion, defaults.highShelf},
        {48000.0f, 127, 0, 64, defaults.diffusion, defaults.highShelf},
        {48000.0f, 127, 127, 127, defaults.diffusion, defaults.highShelf},
        {44100.0f, 0, 0, 127, 127, defaults.highShelf},
        {44100.0f, 32, 0, 96, 127, defaults.highShelf},
        {44100.0f, 127, 127, 96, 127, defaults.highShelf},
        {44100.0f, 0, 127, 96, defaults.diffusion, 0},
        {44100.0f, 127, 64, 64, defaults.diffusion, 0},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));

    for (const Case& c : cases)
    {
        ReverbSettings s = defaults;
        s.decay = c.decay;
        s.damp = c.damp;
        s.roomSize = c.roomSize;
        s.diffusion = c.diffusion;
        s.highShelf = c.highShelf;
        const double reported = ReverbTailSeconds(s);
        // Rendering past the report shows whether the real tail outlasts it.
        const double measured = MeasuredTail(c.rate, s, reported + 1.0);
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, Decay " << c.decay << ", Damp " << c.damp << ", Room Size "
                                        << c.roomSize << ", Diffusion " << c.diffusion << ", High Shelf " << c.highShelf
                                        << ": measured " << measured << " s, reported " << reported << " s");
        EXPECT_GE(reported, measured);
        EXPECT_LE(reported, 1.5 * measured + 0.5);
    }
}

TEST(ReverbTail, RisesWithDecayFromOneSecondToUnderAMinute)
{
    ReverbSettings s = Defaults();
    double previous = 0.0;
    for (int decay = 0; decay <= 127; ++decay)
    {
        s.decay = decay;
        const double tail = ReverbTailSeconds(s);
        EXPECT_GT(tail, previous) << "Decay " << decay;
        previous = tail;
    }
    const auto at = [&](int decay) {
        s.decay = decay;
        return ReverbTailSeconds(s);
    };
    EXPECT_GE(at(0), 1.0);
    EXPECT_GE(at(64), 2.0);
    EXPECT_GE(at(127), 11.0);
    EXPECT_LE(at(127), 60.0);
}

// Level 0 adds nothing and Low Shelf 0 lets nothing in; values outside
// 0..127 from a garbled state give a finite figure.
TEST(ReverbTail, SilentSettingsAndGarbage)
{
    ReverbSettings s = Defaults();
    s.level = 0;
    EXPECT_EQ(ReverbTailSeconds(s), 0.0);
    s = Defaults();
    s.lowShelf = 0;
    EXPECT_EQ(ReverbTailSeconds(s), 0.0);

    const ReverbSettings garbage[] = {{-5, -5, -5, -5, -5, -5, -5, -5},
                                      {500, 500, 500, 500, 500, 500, 500, 500},
                                      {26, 127, 0, -1000000, 200, 1 << 30, -7, 128}};
    for (const ReverbSettings& g : garbage)
    {
        const double tail = ReverbTailSeconds(g);
        EXPECT_TRUE(std::isfinite(tail));
        EXPECT_GE(tail, 0.0);
    }
}
