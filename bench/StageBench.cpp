/*
 * Times three processing stages separately on the same precomputed 512-sample sine. The lowpass
 * and the drive are called sample by sample, the output stage gathers a gain per frame and then
 * limits the whole block. Each stage object outlives the iterations, so its state carries over
 * between them.
 */
#include "MultiDrive.h"
#include "OutputStage.h"
#include "ResonantLowpass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kBlock = 512;

std::vector<float> TestSignal()
{
    std::vector<float> v(kBlock);
    // A cycle takes about 90 samples, so the block holds roughly 5.7 cycles and the waveform jumps
    // where it repeats.
    for (int i = 0; i < kBlock; ++i)
        v[static_cast<size_t>(i)] = 0.8f * std::sin(0.07f * static_cast<float>(i));
    return v;
}
} // namespace

// Cost per frame of each stage on its own, at settings that keep every
// branch of it busy.
static void BM_ResonantLowpass(benchmark::State& state)
{
    CResonantLowpass lp(0.6f, 0.6f, 1.0f);
    const auto in = TestSignal();
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(lp.Process(x));
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ResonantLowpass);

static void BM_OutputStage(benchmark::State& state)
{
    COutputStage stage;
    stage.SetVolume(1.0f);
    const auto in = TestSignal();
    std::vector<float> left(in.size()), right(in.size()), gain(in.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < in.size(); ++i)
        {
            // Left peaks near 2.4, right stays within 0.8.
            left[i] = 3.0f * in[i];
            right[i] = -in[i];
            gain[i] = stage.NextGain();
        }
        COutputStage::Limit(left.data(), right.data(), gain.data(), static_cast<int>(in.size()));
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_OutputStage);

static void BM_MultiDrive(benchmark::State& state)
{
    CMultiDrive drive(44100.0f);
    // Drive must be above zero, because at zero Process returns its input unchanged.
    drive.SetDrive(1.0f);
    drive.SetFeedback(0.5f);
    const auto in = TestSignal();
    for (auto _ : state)
        for (float x : in)
            benchmark::DoNotOptimize(drive.Process(x));
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_MultiDrive);
