#include "SignalChain.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace NALU52param;

// Cost of the whole chain per processed frame, at the table defaults and
// with every stage busy.
static void BM_FullChain(benchmark::State& state)
{
    const bool busy = state.range(0) != 0;
    SignalChain chain;
    chain.CreateDSPCore(44100.0f);
    chain.dspBusy = false;
    for (int i = 0; i < kNumParams; ++i)
        chain.SetParameter(i, FxParams[i].defaultValue);
    if (busy)
    {
        chain.SetParameter(kDrive, 127);
        chain.SetParameter(kNoises, 127);
        chain.SetParameter(kTubeFeedback, 64);
        chain.SetParameter(kSlowFast, 1);
    }
    constexpr int kBlock = 512;
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state)
    {
        for (int i = 0; i < kBlock; ++i)
            left[static_cast<size_t>(i)] = right[static_cast<size_t>(i)] = 0.25f * static_cast<float>((i * 13) % 64 - 32) / 32.0f;
        chain.ProcessBlock(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.SetLabel(busy ? "every stage busy" : "defaults");
}
BENCHMARK(BM_FullChain)->Arg(0)->Arg(1);
