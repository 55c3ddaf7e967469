#pragma once

#include "ControlTestSupport.h"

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

// Records what the host would be told, in order: the value changes alone,
// and every event with the change gestures around them.
struct HostLog : juce::AudioProcessorListener
{
    struct Event
    {
        enum Kind
        {
            begin,
            set,
            end
        } kind;
        int index;
        float value;
        bool operator==(const Event& o) const { return kind == o.kind && index == o.index && value == o.value; }
    };

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back(index, value);
        events.push_back({Event::set, index, value});
    }
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        events.push_back({Event::begin, index, 0.0f});
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        events.push_back({Event::end, index, 0.0f});
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    void Clear()
    {
        changes.clear();
        events.clear();
    }

    std::vector<std::pair<int, float>> changes;
    std::vector<Event> events;
};

// Holds an editor as a plug-in wrapper does: a desktop window that takes the
// size the editor's transform (the host's scale) gives it.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow(juce::Component& editor)
    {
        addAndMakeVisible(editor);
        Fit();
        addToDesktop(0);
        setVisible(true);
    }
    ~HostWindow() override { removeAllChildren(); }

    void childBoundsChanged(juce::Component*) override { Fit(); }

private:
    void Fit()
    {
        if (auto* editor = getChildComponent(0))
        {
            const auto area = getLocalArea(editor, editor->getLocalBounds().toFloat()).getSmallestIntegerContainer();
            setSize(area.getWidth(), area.getHeight());
        }
    }
};

// Mean absolute Laplacian of the brightness: how much fine detail a picture
// holds.
inline double Detail(const juce::Image& image)
{
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    const auto brightness = [&data](int x, int y) {
        return static_cast<double>(data.getPixelColour(x, y).getPerceivedBrightness());
    };
    double sum = 0.0;
    for (int y = 1; y + 1 < image.getHeight(); ++y)
        for (int x = 1; x + 1 < image.getWidth(); ++x)
            sum += std::abs(4.0 * brightness(x, y) - brightness(x - 1, y) - brightness(x + 1, y) - brightness(x, y - 1)
                            - brightness(x, y + 1));
    return sum / (static_cast<double>(image.getWidth() - 2) * (image.getHeight() - 2));
}

// Presses, moves and releases the left button over a window, as the
// windowing system reports it to the window's peer. Positions are in the
// coordinates of `window`, which must be on the desktop.
class MouseOnWindow
{
public:
    explicit MouseOnWindow(juce::Component& target) : window(target) {}

    // Where the middle of `c` is drawn inside the window.
    juce::Point<float> CentreOf(juce::Component& c) const
    {
        return window.getLocalPoint(&c, c.getLocalBounds().getCentre()).toFloat();
    }

    void Press(juce::Point<float> at) { Send(at, juce::ModifierKeys::leftButtonModifier); }
    void MoveTo(juce::Point<float> at) { Send(at, juce::ModifierKeys::leftButtonModifier); }
    void Release(juce::Point<float> at) { Send(at, 0); }
    void Hover(juce::Point<float> at) { Send(at, 0); }
    void Click(juce::Point<float> at)
    {
        Press(at);
        Release(at);
    }
    // Two clicks in a row at one spot make a double-click; a pause between
    // them keeps them apart.
    void Pause() { time += 2000; }
    // Presses at `from`, moves to `to` in a few steps and releases there.
    void Drag(juce::Point<float> from, juce::Point<float> to, int steps = 8)
    {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Release(to);
    }

private:
    void Send(juce::Point<float> at, int buttons)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        time += 20;
        // The peer counts in screen pixels; a scaled window's units are larger.
        const auto onPeer = at * window.getDesktopScaleFactor() / juce::Desktop::getInstance().getGlobalScaleFactor();
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, onPeer, juce::ModifierKeys(buttons),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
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
