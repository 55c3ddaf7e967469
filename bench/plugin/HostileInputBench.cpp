// How long the hostile inputs of tests/plugin/HostileInputs.h take at the
// size limit and at four times it: a host state restored into an instance,
// and an instance created over a user folder holding them as Settings.xml
// and MidiMap.xml. Each must take well under a second.
//
//   build/bench/zel_plugin_bench --benchmark_filter=Hostile
#include "HostileInputs.h"
#include "PluginProcessor.h"
#include "control/UserDataXml.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
size_t Bytes(const benchmark::State& state)
{
    return static_cast<size_t>(state.range(1)) * UserDataXml::kMaxDocumentBytes / 4 - 64;
}

void HostileState(benchmark::State& state)
{
    const auto& shape = HostileInputs::kShapes[state.range(0)];
    const auto text = HostileInputs::Grown(shape, "ZelROTARYPRESET", "PARAM", Bytes(state));
    const auto block = HostileInputs::StateBlock(text);

    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("zel-bench-data", "", false);
    ZelRotaryAudioProcessor processor(folder.getFullPathName() + "/");
    for (auto _ : state)
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    state.SetLabel(shape.name);
}

void HostileUserFiles(benchmark::State& state)
{
    const auto& shape = HostileInputs::kShapes[state.range(0)];
    const auto folder = juce::File::createTempFile("zel-bench-data");
    folder.createDirectory();
    const auto settings = HostileInputs::Grown(shape, "KX7SETTINGS", "SETTING", Bytes(state));
    const auto map = HostileInputs::Grown(shape, "KX7MIDIMAP", "PARAM", Bytes(state));
    folder.getChildFile("Settings.xml").replaceWithData(settings.data(), settings.size());
    folder.getChildFile("MidiMap.xml").replaceWithData(map.data(), map.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(std::make_unique<ZelRotaryAudioProcessor>(folder.getFullPathName() + "/"));
    folder.deleteRecursively();
    state.SetLabel(shape.name);
}

// Every shape (first argument) just under the limit (4 quarters) and at
// four times it (16 quarters).
void EveryShape(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < static_cast<int>(std::size(HostileInputs::kShapes)); ++i)
        for (const int quarters : {4, 16})
            b->Args({i, quarters});
    b->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(HostileState)->Apply(EveryShape);
BENCHMARK(HostileUserFiles)->Apply(EveryShape);
