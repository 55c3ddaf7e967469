#pragma once

#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

namespace juce
{
// The framework's own one-message step of its event loop (Linux). The build
// has no modal loops, so tests drive timers and async messages with it.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace editortest
{
// A processor that reads no user files.
inline std::unique_ptr<ZelRotaryAudioProcessor> MakeProcessor()
{
    return std::make_unique<ZelRotaryAudioProcessor>(juce::String("/nonexistent/zel-editor-test/"));
}

// Runs the message loop for the given time: timers fire, async calls run.
inline void PumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

// Records what the host would be told, in order.
struct HostLog : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back(index, value);
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};

// The picture a component paints of itself, children included.
inline juce::Image Render(juce::Component& c)
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, c.getWidth()), juce::jmax(1, c.getHeight()), true);
    juce::Graphics g(image);
    c.paintEntireComponent(g, true);
    return image;
}

inline juce::MouseEvent MakeMouseEvent(juce::Component& target, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &target, &target, now, position, now, 1, false);
}
} // namespace editortest
