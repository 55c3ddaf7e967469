// What a block of controller events costs the processor: the MIDI step and
// the parameter changes it makes, on top of the block's audio. A flood must
// cost a fixed amount per event, whatever else the block holds.
//
//   build/bench/zel_plugin_bench --benchmark_filter=MidiFlood
//
// The time shown is the flood block's. "ns_per_event" is its time above
// that of an empty block run right after it (in the state the flood left:
// a stopped rotor or the rotary off cost less), divided by the events;
// "block_share" is the flood block's time as a share of the 512 frames'
// duration at 48 kHz.
#include "PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int kFrames = 512;
constexpr double kBlockSeconds = kFrames / 48000.0;

std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor()
{
    // A folder that does not exist: the defaults, the factory programs and
    // the default controller map.
    const auto folder =
        juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("zel-bench-data", "", false);
    auto p = std::make_unique<ZelRotaryAudioProcessor>(folder.getFullPathName() + "/");
    p->prepareToPlay(48000.0, kFrames);
    return p;
}

// numEvents controller changes spread over the block, taking turns among
// `controllers`, each with a new value.
juce::MidiBuffer Flood(int numEvents, const std::vector<int>& controllers)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < numEvents; ++i)
    {
        const auto cc = controllers[static_cast<size_t>(i) % controllers.size()];
        midi.addEvent(juce::MidiMessage::controllerEvent(1, cc, (i * 37) % 128), i * kFrames / numEvents);
    }
    return midi;
}

class Block
{
public:
    explicit Block(int numEvents, const std::vector<int>& controllers)
        : processor(MakeProcessor()),
          audio(2, kFrames),
          events(Flood(numEvents, controllers))
    {
        // Kept allocated: each run copies the events in without allocating.
        midi.ensureSize(static_cast<size_t>(events.data.size()) + 16);
    }

    void Run(bool withEvents = true)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < kFrames; ++j)
                audio.setSample(ch, j, 0.1f * static_cast<float>((j % 64) - 32) / 32.0f);
        // The processor empties the buffer; a byte copy refills it without
        // the framework's insertion, whose cost grows with the buffer.
        midi.data.clearQuick();
        if (withEvents)
            midi.data.addArray(events.data);
        processor->processBlock(audio, midi);
    }

private:
    std::unique_ptr<ZelRotaryAudioProcessor> processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer events;
    juce::MidiBuffer midi;
};

void RunFlood(benchmark::State& state, const std::vector<int>& controllers)
{
    using Clock = std::chrono::steady_clock;
    const int numEvents = static_cast<int>(state.range(0));
    Block block(numEvents, controllers);
    double above = 0.0, flood = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        block.Run();
        const auto middle = Clock::now();
        block.Run(false);
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        state.SetIterationTime(seconds);
        flood += seconds;
        above += seconds - std::chrono::duration<double>(end - middle).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_event"] = above / iterations * 1e9 / numEvents;
    state.counters["block_share"] = flood / iterations / kBlockSeconds;
}

// Volume, Drive and Reverb level: three knobs a controller flood moves.
void MidiFloodKnobs(benchmark::State& state)
{
    RunFlood(state, {7, 76, 91});
}

// Every controller the default map answers: the speed lever's zones, the
// sustain pedal, Run/Stop and Rotary ON/OFF among them.
void MidiFloodEveryMappedController(benchmark::State& state)
{
    RunFlood(state, {1, 7, 64, 68, 76, 85, 91});
}
// Not the plug-in's cost but its host's: a VST3 or LV2 wrapper of the
// framework fills the block's MidiBuffer one addEvent at a time, and each
// addEvent walks the events already there. This shows where a flood's time
// goes before the plug-in is called.
void FrameworkMidiBufferFill(benchmark::State& state)
{
    const int numEvents = static_cast<int>(state.range(0));
    const auto message = juce::MidiMessage::controllerEvent(1, 7, 64);
    juce::MidiBuffer midi;
    midi.ensureSize(static_cast<size_t>(numEvents) * 16);
    for (auto _ : state)
    {
        midi.clear();
        for (int i = 0; i < numEvents; ++i)
            midi.addEvent(message, i * kFrames / numEvents);
        benchmark::DoNotOptimize(midi.data.getRawDataPointer());
    }
    state.counters["ns_per_event"] = benchmark::Counter(
        static_cast<double>(numEvents), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(FrameworkMidiBufferFill)->Arg(100)->Arg(1000)->Arg(2080)->Unit(benchmark::kMicrosecond);
BENCHMARK(MidiFloodKnobs)->Arg(100)->Arg(1000)->Arg(2080)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MidiFloodEveryMappedController)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2080)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The processor expects the framework to be initialised, as inside a host.
int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
