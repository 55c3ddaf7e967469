#pragma once

#include "ParameterQueue.h"

#include <atomic>

// The one road of parameter values into the DSP. Every change, made on any
// thread, goes into one queue in the order it was made, and the thread that
// owns the DSP takes them out in that order: at the start of each block, and
// at once for a change it made itself (MIDI inside a block). The road is
// ordered because some sequences are the sound itself: a program recall
// sends each parameter's default and then the program's value, so Slow/Fast
// can go 1 -> 0 -> 1 in one instant and click the relays twice; a road that
// kept only each parameter's latest value would drop those clicks.
//
// The queue alone cannot always end on the latest value: it is bounded, and
// two threads can store their values in one order and queue them in the
// other. The sender sees both cases (a refused push; a stored value that is
// no longer the one it queued) and asks for a resync, in which the owner,
// after the queue, sends each parameter whose latest value the DSP has not
// seen yet. A resync is the exception, not a second road: without one the
// DSP sees exactly the queue.
class ParameterRoute
{
public:
    // Any thread, after the parameter stored the value whose integer is
    // `value`. `latest(index)` reads the integer the parameter holds now;
    // read after the push, it shows a newer value whose change may have
    // been queued ahead of this one.
    template <typename Latest>
    void Send(int index, int value, Latest&& latest)
    {
        if (!queue.Push({index, value}) || latest(index) != value)
            resyncPending.store(true);
    }

    // The owner of the DSP only. `apply(index, value)` hands a value to the
    // DSP; `seen(index)` is the value last sent to it for a parameter
    // (whether or not the DSP could use it).
    template <typename Apply, typename Latest, typename Seen>
    void Deliver(int numParams, Apply&& apply, Latest&& latest, Seen&& seen)
    {
        ParameterQueue::Change change{};
        while (queue.Pop(change))
            apply(change.index, change.value);
        if (resyncPending.exchange(false))
            for (int i = 0; i < numParams; ++i)
                if (const int n = latest(i); n != seen(i))
                    apply(i, n);
    }

private:
    ParameterQueue queue;
    std::atomic<bool> resyncPending{false};
};
