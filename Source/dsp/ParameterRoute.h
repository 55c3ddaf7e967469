#pragma once

#include "ParameterQueue.h"

#include <atomic>

// The one road of parameter values into the DSP. A change made on the thread
// that owns the DSP (MIDI inside a block) goes to the DSP at once: the audio
// thread never waits for another thread. Every change made on any other
// thread goes into one queue in the order it was made, and the owner takes
// them out in that order at the start of each block. The road is ordered
// because some sequences are the sound itself: a program recall sends each
// parameter's default and then the program's value, so Slow/Fast can go
// 1 -> 0 -> 1 in one instant and click the relays twice; a road that kept
// only each parameter's latest value would drop those clicks.
//
// The queue alone cannot always end on the latest value: it is bounded, two
// threads can store their values in one order and queue them in the other,
// and the owner's own change overtakes what is still queued. The sender sees
// each case (a refused push; a stored value that is no longer the one it
// queued; a change of its own while the queue is not empty) and asks for a
// resync, in which the owner,
// once the queue is empty, sends each parameter whose latest value the DSP
// has not seen yet. A resync is the exception, not a second road: without
// one the DSP sees exactly the queue.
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

    // The owner of the DSP only, after handing a change of its own to the
    // DSP at once: anything still queued is older than it.
    void AppliedAtOnce()
    {
        if (!queue.Drained())
            resyncPending.store(true);
    }

    // The owner of the DSP only. `apply(index, value)` hands a value to the
    // DSP; `seen(index)` is the value last sent to it for a parameter
    // (whether or not the DSP could use it). Takes at most what the queue
    // holds, so that writers refilling it cannot keep the audio thread
    // here; the rest waits for the next call.
    template <typename Apply, typename Latest, typename Seen>
    void Deliver(int numParams, Apply&& apply, Latest&& latest, Seen&& seen)
    {
        // Taken first: a resync asked for while the queue is emptied gets
        // a pass of its own.
        const bool resync = resyncPending.exchange(false);
        ParameterQueue::Change change{};
        for (size_t taken = 0; taken < ParameterQueue::kCapacity && queue.Pop(change); ++taken)
            apply(change.index, change.value);
        if (!resync)
            return;
        // Only behind the last change: one a writer is still putting in,
        // or one left for the next call, may be older than the values
        // the resync would send.
        if (!queue.Drained())
        {
            resyncPending.store(true);
            return;
        }
        for (int i = 0; i < numParams; ++i)
            if (const int n = latest(i); n != seen(i))
                apply(i, n);
    }

private:
    ParameterQueue queue;
    std::atomic<bool> resyncPending{false};
};
