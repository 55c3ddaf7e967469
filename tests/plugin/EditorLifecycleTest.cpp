#include "EditorTestSupport.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <malloc.h>
#include <thread>

namespace
{
size_t HeapInUse()
{
    return mallinfo2().uordblks;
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

    std::atomic<int> blocks { 0 };

private:
    ZelRotaryAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread worker;
};

void OpenAndClose(ZelRotaryAudioProcessor& processor, int times)
{
    for (int i = 0; i < times; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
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

    EXPECT_EQ(processor->getActiveEditor(), nullptr);
    EXPECT_GT(audio.blocks.load(), 0);
    // One editor holds tens of kilobytes; a leak of one per cycle would show
    // as megabytes.
    EXPECT_LT(after, before + 256 * 1024) << "heap grew by " << (after - before) << " bytes";
}
