#pragma once

// Parameter values reach the stages as integers 0..kStageValueMax (a switch
// uses 0 and 1), and a stage's setter takes the fraction b = n / kStageValueMax.
// The parameter model builds its continuous range on this figure, so the
// value a host sees and the b a stage gets are the same fraction.
constexpr int kStageValueMax = 127;

constexpr bool IsStageValue(int n)
{
    return n >= 0 && n <= kStageValueMax;
}

inline float StageFraction(int n)
{
    return static_cast<float>(n) / static_cast<float>(kStageValueMax);
}
