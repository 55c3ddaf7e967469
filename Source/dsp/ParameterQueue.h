#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Bounded lock-free queue of parameter changes, many writers, one reader:
// the container of the ParameterRoute. A full queue never blocks a writer;
// it refuses the change, and the route makes up for it.
class ParameterQueue
{
public:
    struct Change
    {
        int index;
        int value;
    };

    static constexpr size_t kCapacity = 4096; // a power of two

    ParameterQueue()
    {
        for (size_t i = 0; i < kCapacity; ++i)
            cells[i].sequence.store(i, std::memory_order_relaxed);
    }

    // Any thread. Returns false when the queue is full.
    bool Push(Change change)
    {
        size_t pos = enqueuePos.load(std::memory_order_relaxed);
        for (;;)
        {
            Cell& cell = cells[pos & kMask];
            const size_t seq = cell.sequence.load(std::memory_order_acquire);
            const auto diff = static_cast<intptr_t>(seq) - static_cast<intptr_t>(pos);
            if (diff == 0)
            {
                // Sequentially consistent, so that a writer's read of the
                // parameter after its push sees every value stored before a
                // push that went ahead of it (see ParameterRoute::Send).
                if (enqueuePos.compare_exchange_weak(pos, pos + 1, std::memory_order_seq_cst,
                                                     std::memory_order_relaxed))
                {
                    cell.change = change;
                    cell.sequence.store(pos + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (diff < 0)
            {
                return false;
            }
            else
            {
                pos = enqueuePos.load(std::memory_order_relaxed);
            }
        }
    }

    // Reader thread only: nothing is queued, and no writer is putting a
    // change in (a writer that has claimed a cell and not yet filled it
    // makes Pop fail while the queue is not empty).
    bool Drained() const { return enqueuePos.load() == dequeuePos; }

    // Reader thread only. Wait-free.
    bool Pop(Change& change)
    {
        Cell& cell = cells[dequeuePos & kMask];
        const size_t seq = cell.sequence.load(std::memory_order_acquire);
        if (seq != dequeuePos + 1)
            return false;
        change = cell.change;
        cell.sequence.store(dequeuePos + kCapacity, std::memory_order_release);
        ++dequeuePos;
        return true;
    }

private:
    static constexpr size_t kMask = kCapacity - 1;

    struct Cell
    {
        std::atomic<size_t> sequence{0};
        Change change{};
    };

    Cell cells[kCapacity];
    alignas(64) std::atomic<size_t> enqueuePos{0};
    alignas(64) size_t dequeuePos = 0;
};
