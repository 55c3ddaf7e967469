#include "BenchNoise.h"
#include "rotary/Rotary.h"

#include <benchmark/benchmark.h>

#include <vector>

// Cost of the rotary model per processed frame: at the creation values (with
// the wind skipped); with the noises on at fast speed, where the wind
// generator and its filter run every frame; and with that and the tube
// feedback loop closed as well (Tube Feedback 64).
static void BM_Rotary(benchmark::State& state)
{
    const int busy = static_cast<int>(state.range(0));
    CZelRotaryFx::CRotary rot(44100.0f);
    if (busy >= 1)
    {
        rot.SetNoises(1.0f);
        rot.SetSpeed(CZelRotaryFx::kSpeedFast);
    }
    if (busy >= 2)
        rot.SetFeedback(64.0f / 127.0f);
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
    const char* const labels[] = {"defaults", "noises 127, fast", "noises 127, fast, tube feedback 64"};
    state.SetLabel(labels[busy]);
}
BENCHMARK(BM_Rotary)->Arg(0)->Arg(1)->Arg(2);
