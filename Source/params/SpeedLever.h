#pragma once

#include <cstdint>

// The SLOW / STOP / FAST lever is no parameter of its own: it stands for the
// two switches Slow/Fast and Run/Stop. Whoever reads a position of the lever
// (the editor's lever, a controller mapped to Slow/Fast) reads it in the same
// three zones here; what each source then does with a zone is its own affair.
// The display goes the other way, from the two switches to the zone shown.
namespace NALU52param
{
enum class LeverZone : int32_t
{
    slow = 0, // the values are the lever's steps, left to right
    stop = 1,
    fast = 2
};

// The zone of a position n on the continuous scale 0..kContinuousMax: a
// quarter of the travel at each end (0..31, 96..127), the middle half for
// the brake.
constexpr LeverZone LeverZoneAt(int n)
{
    if (n <= 31)
        return LeverZone::slow;
    if (n >= 96)
        return LeverZone::fast;
    return LeverZone::stop;
}

// The zone the two switches' integer values show: the brake wins, because a
// stopped rotor runs at neither speed.
constexpr LeverZone ShownLeverZone(int slowFast, int runStop)
{
    if (runStop > 0)
        return LeverZone::stop;
    return slowFast > 0 ? LeverZone::fast : LeverZone::slow;
}

constexpr int LeverStep(LeverZone zone)
{
    return static_cast<int>(zone);
}
} // namespace NALU52param
