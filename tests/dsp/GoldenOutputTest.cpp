#include "SignalChain.h"
#include "params/ParamTables.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

using namespace NALU52param;

// Every output bit of the chain, pinned down: a long deterministic render
// with every stage busy and a few switches on the way, hashed float by
// float. Any change of the arithmetic (order, precision, contraction) shows
// up here; a deliberate change of the sound has to record new constants.
namespace
{
// Fixed-seed noise and three tones from rotation oscillators: no library
// function takes part, so the input is the same on every machine.
class TestSignal
{
public:
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const float noise = static_cast<float>(static_cast<int32_t>(state >> 32)) * 4.656613e-10f;
        float tones = 0.0f;
        for (Tone& t : tone)
        {
            t.s = t.s + t.k * t.c;
            t.c = t.c - t.k * t.s;
            tones = tones + t.level * t.s;
        }
        return tones + 0.1f * noise;
    }

private:
    struct Tone
    {
        float k, level, s = 0.0f, c = 1.0f;
    };
    uint64_t state = 0x9E3779B97F4A7C15ull;
    Tone tone[3] = {{0.0142f, 0.25f}, {0.0627f, 0.15f}, {0.3101f, 0.08f}};
};

struct Event
{
    double second;
    int index, value;
};

// Slow, fast, brake and run, reverb lines resized, BYPASS on and off.
const Event kEvents[] = {
    {4.0, kSlowFast, 0},          {7.0, kSlowFast, 1},          {10.0, kRunStop, 1},        {14.0, kRunStop, 0},
    {16.0, kReverbRoomSize, 110}, {18.0, kReverbPreDelay, 100}, {20.0, kBypass, 1},         {21.0, kBypass, 0},
    {23.0, kReverbRoomSize, 20},  {25.0, kSlowFast, 0},         {27.0, kReverbPreDelay, 5},
};

// The same with the Tube Feedback loop opened and closed on the way: the
// chain runs an open loop faster, and must not sound any different for it.
std::vector<Event> WithFeedbackSwitches()
{
    std::vector<Event> events(std::begin(kEvents), std::end(kEvents));
    for (const Event& e : {Event{3.0, kTubeFeedback, 40}, Event{8.5, kTubeFeedback, 0}, Event{12.0, kTubeFeedback, 90},
                           Event{15.0, kTubeFeedback, 0}, Event{22.0, kTubeFeedback, 64}})
        events.push_back(e);
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.second < b.second; });
    return events;
}

struct Setting
{
    int index, value;
};

// Every stage busy, the Tube Feedback loop closed.
const std::vector<Setting> kBusy = {{kDrive, 127}, {kNoises, 127}, {kTubeFeedback, 64}, {kSlowFast, 1}};
// The table defaults: no drive, no feedback, no noises.
const std::vector<Setting> kDefaults = {};
// The far ends: shortest reverb lines, widest microphones, most Doppler,
// the drive on with the feedback loop open.
const std::vector<Setting> kExtremes = {
    {kReverbRoomSize, 0},
    {kReverbPreDelay, 0},
    {kReverbDiffusion, 127},
    {kReverbDecay, 127},
    {kReverbDamp, 0},
    {kReverbLevel, 127},
    {kReverbHighShelf, 127},
    {kReverbLowShelf, 0},
    {kMicAngle, 127},
    {kDopplerIntensity, 127},
    {kMicDistance, 0},
    {kBalance, 20},
    {kDrive, 64},
    {kNoises, 127},
    {kDryLeak, 127},
    {kCabinet, 127},
    {kAmbience, 127},
    {kMidReflections, 127},
    {kHornEq, 0},
    {kBassPort, 127},
};

const std::vector<int> kBlockSizes = {512, 333, 64, 1024, 1, 257};

// Renders 30 s at the host rate in blocks of changing (also odd) length and
// returns the FNV-1a 64 hash of the bits of every output float.
uint64_t RenderHash(double hostRate, const std::vector<Setting>& settings = kBusy,
                    const std::vector<Event>& events = std::vector<Event>(std::begin(kEvents), std::end(kEvents)),
                    const std::vector<int>& blockSizes = kBlockSizes)
{
    SignalChain chain;
    StartAtDefaults(chain, hostRate);
    for (const Setting& s : settings)
        chain.SetParameter(s.index, s.value);

    const int total = static_cast<int>(30.0 * hostRate);
    std::vector<float> left(1024), right(1024);
    TestSignal inL, inR;
    uint64_t hash = 0xcbf29ce484222325ull;
    size_t nextEvent = 0;
    int block = 0;
    for (int frame = 0; frame < total;)
    {
        while (nextEvent < events.size() && frame >= static_cast<int>(events[nextEvent].second * hostRate))
        {
            chain.SetParameter(events[nextEvent].index, events[nextEvent].value);
            ++nextEvent;
        }
        const int n = std::min(blockSizes[static_cast<size_t>(block++) % blockSizes.size()], total - frame);
        for (int i = 0; i < n; ++i)
        {
            left[static_cast<size_t>(i)] = inL.Next();
            right[static_cast<size_t>(i)] = 0.5f * inR.Next();
        }
        chain.ProcessBlock(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i)
            for (float v : {left[static_cast<size_t>(i)], right[static_cast<size_t>(i)]})
            {
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                for (int byte = 0; byte < 4; ++byte)
                {
                    hash ^= (bits >> (8 * byte)) & 0xffu;
                    hash *= 0x100000001b3ull;
                }
            }
        frame += n;
    }
    return hash;
}
} // namespace

TEST(GoldenOutput, At44100)
{
    EXPECT_EQ(RenderHash(44100.0), 0xEFC6A4995D40083Aull);
}

TEST(GoldenOutput, At48000)
{
    EXPECT_EQ(RenderHash(48000.0), 0x0EF647C64FFEB13Eull);
}

// Through the half-band stages, and through the fractional resampler.
TEST(GoldenOutput, At96000)
{
    EXPECT_EQ(RenderHash(96000.0), 0xE4859B303246EF3Full);
}

TEST(GoldenOutput, At32000)
{
    EXPECT_EQ(RenderHash(32000.0), 0x5C48F3C79A055BFDull);
}

TEST(GoldenOutput, DefaultsAt44100)
{
    EXPECT_EQ(RenderHash(44100.0, kDefaults), 0xF100EF90BAF50447ull);
}

TEST(GoldenOutput, ExtremesAt48000)
{
    EXPECT_EQ(RenderHash(48000.0, kExtremes), 0xEB37C68E9072809Aull);
}

// Blocks around the open loop's lag between voices and enclosure (8 frames).
TEST(GoldenOutput, FeedbackLoopOpenedAndClosedAt44100)
{
    EXPECT_EQ(
        RenderHash(44100.0, {{kDrive, 64}, {kNoises, 127}}, WithFeedbackSwitches(), {512, 7, 8, 9, 2, 333, 16, 65}),
        0x63365518828065EFull);
}
