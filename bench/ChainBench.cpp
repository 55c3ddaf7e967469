#include "BenchNoise.h"
#include "SignalChain.h"
#include "params/ParamTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace NALU52param;

// Cost of the whole chain per processed frame, at the table defaults, with
// every stage busy and as the plug-in starts.
namespace
{
constexpr int kBlock = 512;

enum Setting
{
    kDefaults,
    kBusy,
    kFirstProgram
};
const char* const kSettingNames[] = {"defaults", "every stage busy", "first program"};

// A chain prepared for the host rate with every parameter at its table
// default; with every stage busy (drive, noises, tube feedback, fast); or
// as the plug-in starts, with the first factory program (a little drive,
// less reverb).
void SetUp(SignalChain& chain, double hostRate, int setting)
{
    chain.Start();
    chain.Prepare(hostRate);
    for (int i = 0; i < kNumParams; ++i)
        chain.SetParameter(i, FxParams[i].defaultValue);
    if (setting == kBusy)
    {
        chain.SetParameter(kDrive, 127);
        chain.SetParameter(kNoises, 127);
        chain.SetParameter(kTubeFeedback, 64);
        chain.SetParameter(kSlowFast, 1);
    }
    if (setting == kFirstProgram)
    {
        chain.SetParameter(kDrive, 8);
        chain.SetParameter(kReverbLevel, 22);
    }
}

// The host's buffers, refilled with the next n frames of noise.
void Fill(CBenchNoise& noise, std::vector<float>& left, std::vector<float>& right, int n)
{
    const float* x = noise.Next(n);
    std::copy_n(x, n, left.begin());
    std::copy_n(x, n, right.begin());
}
} // namespace

static void BM_FullChain(benchmark::State& state)
{
    const int setting = static_cast<int>(state.range(0));
    SignalChain chain;
    SetUp(chain, 44100.0, setting);
    CBenchNoise noise;
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state)
    {
        Fill(noise, left, right, kBlock);
        chain.ProcessBlock(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.SetLabel(kSettingNames[setting]);
}
BENCHMARK(BM_FullChain)->Arg(kDefaults)->Arg(kBusy)->Arg(kFirstProgram);

// One second of host frames at the given host rate, every stage busy: the
// chain runs at the working rate (48000 for 96000, 192000 and 32000), so a
// second costs what a second at the working rate costs plus the conversion
// there and back.
static void BM_FullChainHostRate(benchmark::State& state)
{
    const double hostRate = static_cast<double>(state.range(0));
    SignalChain chain;
    SetUp(chain, hostRate, kBusy);
    CBenchNoise noise;
    std::vector<float> left(kBlock), right(kBlock);
    const int framesPerSecond = static_cast<int>(hostRate);
    for (auto _ : state)
        for (int done = 0; done < framesPerSecond; done += kBlock)
        {
            const int n = std::min(kBlock, framesPerSecond - done);
            Fill(noise, left, right, n);
            chain.ProcessBlock(left.data(), right.data(), n);
            benchmark::DoNotOptimize(left.data());
        }
    state.SetItemsProcessed(state.iterations() * framesPerSecond);
    state.SetLabel("time per host second");
}
BENCHMARK(BM_FullChainHostRate)
    ->Arg(48000)
    ->Arg(96000)
    ->Arg(192000)
    ->Arg(32000)
    ->Arg(44100)
    ->Arg(88200)
    ->Unit(benchmark::kMillisecond);
