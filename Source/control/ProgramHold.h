#pragma once

#include <atomic>
#include <cstdint>

// A host that restores a state often selects a program right after it, and
// that selection must not overwrite the values just restored. So for kHoldMs
// after a restore a program selection records the index without applying
// the program. Time is read from a clock given at construction (the wall
// clock in the plug-in), so that the rule can be driven in tests.
class ProgramHold
{
public:
    static constexpr int64_t kHoldMs = 200;
    // Milliseconds since any fixed moment.
    using Clock = int64_t (*)();

    explicit ProgramHold(Clock clockToUse) : clock(clockToUse) {}

    void StateRestored() { restoredAt.store(clock(), std::memory_order_relaxed); }

    // True while a selection must leave the values alone. A clock set back
    // since the restore gives a negative difference, which must not hold
    // programs back until the clock catches up.
    bool Holds() const
    {
        const int64_t at = restoredAt.load(std::memory_order_relaxed);
        if (at == kNever)
            return false;
        const int64_t since = clock() - at;
        return since >= 0 && since < kHoldMs;
    }

private:
    static constexpr int64_t kNever = INT64_MIN;
    const Clock clock;
    std::atomic<int64_t> restoredAt{kNever};
};
