/*
 * A notice raised off the message thread is only a flag until the 30 ms timer's next tick, so
 * several raised between two ticks reach the host as one.
 */
#include "HostNotifier.h"

HostNotifier::HostNotifier(juce::AudioProcessor& processorToNotify) : processor(processorToNotify)
{
    startTimer(30);
}

HostNotifier::~HostNotifier()
{
    stopTimer();
}

void HostNotifier::ProgramChanged()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        Deliver();
    else
        pending.store(true, std::memory_order_release);
}

void HostNotifier::DeliverPending()
{
    if (pending.exchange(false, std::memory_order_acq_rel))
        Deliver();
}

void HostNotifier::Deliver()
{
    processor.updateHostDisplay(juce::AudioProcessorListener::ChangeDetails().withProgramChanged(true));
}
