#include "BenchNoise.h"
#include "SignalChain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace NALU52param;

// Cost of the whole chain per processed frame, at the table defaults and
// with every stage busy.
namespace
{
constexpr int kBlock = 512;

// A chain prepared for the host rate with every parameter at its table
// default, or with every stage busy: drive, noises, tube feedback, fast.
void SetUp(SignalChain& chain, double hostRate, bool busy)
{
    chain.CreateDSPCore(44100.0f);
    chain.dspBusy = false;
    chain.Prepare(hostRate);
    for (int i = 0; i < kNumParams; ++i)
        chain.SetParameter(i, FxParams[i].defaultValue);
    if (busy)
    {
        chain.SetParameter(kDrive, 127);
        chain.SetParameter(kNoises, 127);
        chain.SetParameter(kTubeFeedback, 64);
        chain.SetParameter(kSlowFast, 1);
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
    const bool busy = state.range(0) != 0;
    SignalChain chain;
    SetUp(chain, 44100.0, busy);
    CBenchNoise noise;
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state)
    {
        Fill(noise, left, right, kBlock);
        chain.ProcessBlock(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.SetLabel(busy ? "every stage busy" : "defaults");
}
BENCHMARK(BM_FullChain)->Arg(0)->Arg(1);

// One second of host frames at the given host rate, every stage busy: above
// 48000 only one frame in skipCount + 1 runs the chain, so a second costs
// about what a second at the working rate costs.
static void BM_FullChainHostRate(benchmark::State& state)
{
    const double hostRate = static_cast<double>(state.range(0));
    SignalChain chain;
    SetUp(chain, hostRate, true);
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
BENCHMARK(BM_FullChainHostRate)->Arg(44100)->Arg(96000)->Arg(192000)->Unit(benchmark::kMillisecond);
