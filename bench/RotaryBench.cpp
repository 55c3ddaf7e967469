#include "BenchNoise.h"
#include "rotary/Rotary.h"

#include <benchmark/benchmark.h>

#include <vector>

// Cost of the rotary model per processed frame: at the creation values (with
// the wind skipped), and with the noises on at fast speed, where the wind
// generator and its filter run every frame.
static void BM_Rotary(benchmark::State& state)
{
    const bool noisy = state.range(0) != 0;
    CZelRotaryFx::CRotary rot(44100.0f);
    if (noisy)
    {
        rot.SetNoises(1.0f);
        rot.SetSpeed(CZelRotaryFx::kSpeedFast);
    }
    constexpr int kBlock = 512;
    CBenchNoise noise;
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state)
    {
        const float* input = noise.Next(kBlock);
        rot.Process([input](int i) { return input[i]; }, left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    state.SetLabel(noisy ? "noises 127, fast" : "defaults");
}
BENCHMARK(BM_Rotary)->Arg(0)->Arg(1);
