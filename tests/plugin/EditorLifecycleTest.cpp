#include "EditorTestSupport.h"
#include "editor/EditorFrame.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{
// Bytes in use on the heap, from glibc's statistics; 0 where there are none.
size_t HeapInUse()
{
#ifdef __GLIBC__
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

// Runs audio blocks on its own thread for as long as it lives.
class AudioThread
{
public:
    explicit AudioThread(ZelRotaryAudioProcessor& p) : processor(p)
    {
        processor.prepareToPlay(44100.0, 256);
        worker = std::thread([this] {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            while (!stop.load())
            {
                buffer.clear();
                processor.processBlock(buffer, midi);
                ++blocks;
            }
        });
    }
    ~AudioThread()
    {
        stop = true;
        worker.join();
    }

    std::atomic<int> blocks{0};

private:
    ZelRotaryAudioProcessor& processor;
    std::atomic<bool> stop{false};
    std::thread worker;
};

void OpenAndClose(ZelRotaryAudioProcessor& processor, int times)
{
    for (int i = 0; i < times; ++i)
    {
        auto editor = std::make_unique<ZelRotaryAudioProcessorEditor>(processor);
        // Let the timer poll the rotors while the audio thread moves them.
        editortest::PumpMessages(i % 10 == 0 ? 60 : 2);
    }
}
} // namespace

TEST(EditorLifecycle, OpeningAndClosingWhileAudioRunsLeavesNothingBehind)
{
    auto processor = editortest::MakeProcessor();
    AudioThread audio(*processor);

    // Warm up the image cache, fonts and timer thread, which live on.
    OpenAndClose(*processor, 10);
    const size_t before = HeapInUse();
    OpenAndClose(*processor, 100);
    const size_t after = HeapInUse();

    size_t oneEditor = 0;
    {
        ZelRotaryAudioProcessorEditor editor(*processor);
        oneEditor = HeapInUse() - after;
    }

    EXPECT_EQ(processor->getActiveEditor(), nullptr);
    EXPECT_GT(audio.blocks.load(), 0);
    if (oneEditor == 0)
        GTEST_SKIP() << "no allocator statistics (not glibc, or valgrind or a sanitizer): its own leak report decides";
    // Allocator noise stays far below the cost of even a few lost editors.
    const auto growth = static_cast<long long>(after) - static_cast<long long>(before);
    EXPECT_LT(growth, static_cast<long long>(5 * oneEditor)) << "one editor holds " << oneEditor << " bytes";
    RecordProperty("heapGrowthBytes", std::to_string(growth));
    RecordProperty("editorBytes", std::to_string(oneEditor));
}

TEST(EditorLifecycle, HostGetsTheImageEditorInItsFrame)
{
    auto processor = editortest::MakeProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditor());
    auto* frame = dynamic_cast<ZelEditorFrame*>(editor.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->editor.getParentComponent(), frame);
    EXPECT_EQ(frame->getBounds(), juce::Rectangle<int>(680, 229));
}
