#pragma once

#include "../Lanes.h"

#include <cmath>

namespace CZelRotaryFx
{
// Four one-pole high-passes in series: the crossovers that split the horn's
// treble from the drum's bass. Each lane is one crossover with its own
// corner, so both run for the price of one.
class CHighpassCascade
{
public:
    static constexpr int kStages = 4;

    CHighpassCascade(float cutoff0, float cutoff1, float sampleRate)
        : coefficient{Coefficient(cutoff0, sampleRate), Coefficient(cutoff1, sampleRate), 0.0f, 0.0f}
    {
    }

    Float4 Process(Float4 signal)
    {
        for (Float4& stage : state)
        {
            const Float4 highpassed = signal - stage;
            stage += coefficient * (signal - stage);
            signal = highpassed;
        }
        return signal;
    }

    void Reset()
    {
        for (Float4& stage : state)
            stage = Float4{};
    }

    float CoefficientOf(int lane) const { return coefficient[lane]; }
    float StateOf(int stage, int lane) const { return state[stage][lane]; }

private:
    Float4 coefficient = {};
    Float4 state[kStages] = {};

    static float Coefficient(float cutoff, float sampleRate)
    {
        return static_cast<float>(2.0 * std::sin(3.14159265358979323846 * cutoff / sampleRate));
    }
};
} // namespace CZelRotaryFx
