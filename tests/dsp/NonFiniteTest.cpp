#include "SignalChain.h"
#include "params/ParamTables.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace NALU52param;

namespace
{
struct Chain
{
    SignalChain chain;
    double rate;
    explicit Chain(std::initializer_list<std::pair<int, int>> settings = {}, double hostRate = 44100.0) : rate(hostRate)
    {
        StartAtDefaults(chain, hostRate);
        for (auto [i, n] : settings)
            chain.SetParameter(i, n);
    }

    // Runs seconds of a signal and returns the largest |output|, or NaN if
    // any output was not finite.
    float Run(double seconds, float (*signal)(int))
    {
        std::vector<float> l(512), r(512);
        float peak = 0.0f;
        for (int frame = 0; frame < static_cast<int>(seconds * rate); frame += 512)
        {
            for (int i = 0; i < 512; ++i)
                l[static_cast<size_t>(i)] = r[static_cast<size_t>(i)] = signal(frame + i);
            chain.ProcessBlock(l.data(), r.data(), 512);
            for (int i = 0; i < 512; ++i)
            {
                const float a = l[static_cast<size_t>(i)], b = r[static_cast<size_t>(i)];
                if (!std::isfinite(a) || !std::isfinite(b))
                    return std::numeric_limits<float>::quiet_NaN();
                peak = std::max(peak, std::max(std::fabs(a), std::fabs(b)));
            }
        }
        return peak;
    }
};

float Silence(int)
{
    return 0.0f;
}
float Tone(int i)
{
    return 0.3f * std::sin(0.0627f * static_cast<float>(i));
}
float NaNs(int)
{
    return std::numeric_limits<float>::quiet_NaN();
}
float Infinities(int i)
{
    return i % 2 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}
} // namespace

TEST(NonFinite, GarbageInputNeverPoisonsTheModel)
{
    // Also where the input passes the rate converter's filters first: they
    // must not keep a NaN or an infinity in their memory either.
    for (double rate : {44100.0, 96000.0, 32000.0})
        for (auto garbage : {NaNs, Infinities})
        {
            SCOPED_TRACE(rate);
            Chain c({{kDrive, 100}, {kTubeFeedback, 64}, {kSlowFast, 1}, {kNoises, 127}}, rate);
            EXPECT_LE(c.Run(0.5, Tone), 1.0f);
            EXPECT_LE(c.Run(0.1, garbage), 1.0f);
            const float after = c.Run(1.0, Tone);
            EXPECT_LE(after, 1.0f);
            EXPECT_GT(after, 0.01f); // still making sound, not stuck
        }
}

TEST(NonFinite, RunawayTubeFeedbackStaysBoundedAndFinite)
{
    // The loop's highest-gain corner: horn braked at rest, full treble,
    // close microphones, no Doppler smearing. Left alone it reaches infinity
    // within seconds, from the filters' tiny offsets alone.
    Chain c({{kTubeFeedback, 127},
             {kBalance, 127},
             {kMicDistance, 0},
             {kMicAngle, 0},
             {kDopplerIntensity, 0},
             {kHornEq, 127},
             {kFrontStop, 0},
             {kRunStop, 1}});
    EXPECT_LE(c.Run(20.0, Silence), 1.0f);
    EXPECT_LE(c.Run(5.0, Tone), 1.0f);
}
