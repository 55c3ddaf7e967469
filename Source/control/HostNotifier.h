#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Tells the host that the processor's program changed. Listeners are
// fetched under a lock and the host wrapper may post messages, which the
// audio thread must not do; from there the notice is only flagged and a
// message-thread timer delivers it.
class HostNotifier : private juce::Timer
{
public:
    explicit HostNotifier(juce::AudioProcessor& processorToNotify);
    ~HostNotifier() override;

    // Any thread: at once on the message thread, else within one timer tick.
    void ProgramChanged();

    // Message thread: delivers a notice flagged from another thread. The
    // timer calls it on every tick.
    void DeliverPending();

private:
    void timerCallback() override { DeliverPending(); }
    void Deliver();

    juce::AudioProcessor& processor;
    std::atomic<bool> pending{false};
};
