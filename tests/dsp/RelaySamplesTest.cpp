#include "rotary/RelaySamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace CZelRotaryFx;

namespace
{
struct Clip
{
    const char* name;
    const float* data;
    std::size_t size;
    float minPeak;
    float maxPeak;
    uint64_t hash; // of the values relay_click_gen makes
};

const Clip kClips[] = {
    {"S2F", smp_RelaisS2F, sizeof(smp_RelaisS2F) / sizeof(float), 0.20f, 0.24f, 0x7FDE911DD757D4DBull},
    {"F2S", smp_RelaisF2S, sizeof(smp_RelaisF2S) / sizeof(float), 0.28f, 0.32f, 0x400C8B045CC4CD40ull},
};

float Peak(const Clip& c)
{
    float peak = 0.0f;
    for (std::size_t i = 0; i < c.size; ++i)
        peak = std::fmax(peak, std::fabs(c.data[i]));
    return peak;
}
} // namespace

TEST(RelaySamples, SizesHoldOneValueBeyondThePlayedLength)
{
    EXPECT_EQ(kClips[0].size, 7008u);
    EXPECT_EQ(kClips[1].size, 10475u);
}

// The build generates the recordings with tools/relay_click_gen.cpp on the
// build machine. The hashes (FNV-1a 64 over the bits of every value) pin
// what that generator makes, so a change of the generator, the compiler or
// the maths library that moves a single value of the click shows here.
TEST(RelaySamples, AreBitForBitWhatTheGeneratorMakes)
{
    for (const auto& c : kClips)
    {
        SCOPED_TRACE(c.name);
        uint64_t hash = 0xcbf29ce484222325ull;
        for (std::size_t i = 0; i < c.size; ++i)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &c.data[i], sizeof(bits));
            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 0x100000001b3ull;
            }
        }
        EXPECT_EQ(hash, c.hash);
    }
}

TEST(RelaySamples, EveryValueIsFiniteAndOnTheSixteenBitGrid)
{
    for (const auto& c : kClips)
    {
        SCOPED_TRACE(c.name);
        int offGrid = 0;
        for (std::size_t i = 0; i < c.size; ++i)
        {
            const float v = c.data[i];
            ASSERT_TRUE(std::isfinite(v)) << "at " << i;
            const double k = static_cast<double>(v) * 32768.0;
            if (k != std::floor(k) || k < -32768.0 || k > 32767.0)
                ++offGrid;
        }
        EXPECT_EQ(offGrid, 0);
    }
}

TEST(RelaySamples, PeaksAreInRangeAndTheDropOutIsLouder)
{
    for (const auto& c : kClips)
    {
        SCOPED_TRACE(c.name);
        const float peak = Peak(c);
        EXPECT_GE(peak, c.minPeak);
        EXPECT_LE(peak, c.maxPeak);
    }
    EXPECT_GT(Peak(kClips[1]), Peak(kClips[0]));
}

// A click that starts or stops on a non-zero value would add a step of its
// own to the microphones; both start from silence, hit early and die out.
TEST(RelaySamples, StartInSilenceHitEarlyAndEndInExactZeros)
{
    for (const auto& c : kClips)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.data[0], 0.0f);
        for (std::size_t i = c.size - 16; i < c.size; ++i)
            EXPECT_EQ(c.data[i], 0.0f) << "at " << i;

        // The loudest moment lies within the first 50 ms (800 values at
        // 16 kHz), not somewhere in the tail.
        const float peak = Peak(c);
        std::size_t peakAt = 0;
        while (std::fabs(c.data[peakAt]) != peak)
            ++peakAt;
        EXPECT_LT(peakAt, 800u);

        // The last quarter is far quieter than the hit.
        float tail = 0.0f;
        for (std::size_t i = c.size * 3 / 4; i < c.size; ++i)
            tail = std::fmax(tail, std::fabs(c.data[i]));
        EXPECT_LT(tail, 0.05f * peak);
    }
}
