/*
 * Configures one stereo reverb from the parameter table, then times it on successive 512-frame
 * blocks of noise. Setup stays outside the timed loop, while fetching the noise and filling both
 * channels are inside it and count towards the result.
 */
#include "BenchNoise.h"
#include "params/ParamTables.h"
#include "StudioReverb.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace NALU52param;

// Cost of the studio reverb per processed frame at the table defaults.
static void BM_StudioReverb(benchmark::State& state)
{
    CZelReverb::CStudioReverb reverb(44100.0f);
    // Scales a table default from 0..127 to 0..1, so 64 becomes about 0.504.
    const auto b = [](int index) { return static_cast<float>(FxParams[index].defaultValue) / 127.0f; };
    reverb.SetLevel(b(kReverbLevel));
    reverb.SetDecay(b(kReverbDecay));
    reverb.SetDamp(b(kReverbDamp));
    reverb.SetDiffusion(b(kReverbDiffusion));
    reverb.SetPreDelay(b(kReverbPreDelay));
    reverb.setSize(b(kReverbRoomSize));
    reverb.SetHighShelf(b(kReverbHighShelf));
    reverb.SetLowShelf(b(kReverbLowShelf));

    constexpr int kBlock = 512;
    CBenchNoise noise;
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state)
    {
        const float* x = noise.Next(kBlock);
        for (int i = 0; i < kBlock; ++i)
        {
            left[static_cast<size_t>(i)] = x[i];
            right[static_cast<size_t>(i)] = 0.5f * x[i];
        }
        reverb.Process(left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
    }
    // Counts frames, not channel samples: one iteration adds 512, although 1024 floats go through.
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_StudioReverb);
