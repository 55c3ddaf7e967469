#include "EditorTestSupport.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

// A measurement, not a test: how the 50 ms timer keeps its pace with the
// editor shown at 200 %. It asserts nothing about time; run it by hand:
//   zel_plugin_tests --gtest_also_run_disabled_tests --gtest_filter='*MeasurePace*'
namespace
{
// Stands in for a louvre strip's drawing to see when it is asked to repaint
// (each timer tick asks) and when it is really painted.
class PaintWatch : public juce::CachedComponentImage
{
public:
    explicit PaintWatch(juce::Component& c) : component(c) {}

    void paint(juce::Graphics& g) override
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        component.paintEntireComponent(g, false);
        paintMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++paints;
    }
    bool invalidateAll() override
    {
        requests.push_back(juce::Time::getMillisecondCounterHiRes());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override {}

    juce::Component& component;
    std::vector<double> requests;
    int paints = 0;
    double paintMs = 0.0;
};
} // namespace

TEST(EditorPace, DISABLED_MeasurePaceAt200Percent)
{
    auto processor = editortest::MakeProcessor();
    processor->prepareToPlay(48000.0, 512);
    Param(*processor, NALU52param::kSlowFast).setValue(1.0f);
    ZelRotaryAudioProcessorEditor editor(*processor);
    editortest::HostWindow host(editor);
    editor.setScaleFactor(2.0f);

    auto* horn = new PaintWatch(editor.hornAnimation);
    auto* bass = new PaintWatch(editor.bassAnimation);
    editor.hornAnimation.setCachedComponentImage(horn);
    editor.bassAnimation.setCachedComponentImage(bass);

    // The rotors turn as the audio thread runs blocks; the editor reads them.
    std::atomic<bool> running{true};
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        while (running)
        {
            buffer.clear();
            processor->processBlock(buffer, midi);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    editortest::PumpMessages(5000);
    running = false;
    audio.join();

    // The first ticks fall while the window is being mapped; they are left out.
    std::vector<double> gaps;
    for (size_t i = 6; i < horn->requests.size(); ++i)
        gaps.push_back(horn->requests[i] - horn->requests[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    const auto ticks = static_cast<double>(horn->requests.size());
    const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / static_cast<double>(gaps.size());
    std::cout << "ticks " << horn->requests.size() << " in 5 s; tick-to-tick ms: mean " << mean << ", median "
              << gaps[gaps.size() / 2] << ", 95th " << gaps[gaps.size() * 95 / 100] << ", max " << gaps.back()
              << "\nstrip paints per tick: horn " << horn->paints / ticks << ", bass " << bass->paints / ticks
              << "; ms per strip paint: " << (horn->paintMs + bass->paintMs) / (horn->paints + bass->paints) << "\n";

    editor.hornAnimation.setCachedComponentImage(nullptr);
    editor.bassAnimation.setCachedComponentImage(nullptr);
}
