#pragma once

#include <cmath>

namespace CZelRotaryFx
{
// Four one-pole high-passes in series: the crossover that splits the horn's
// treble from the drum's bass.
class CHighpassCascade
{
public:
    static constexpr int stages = 4;
    float coefficient;
    float state[stages] = {};

    CHighpassCascade(float cutoff, float sampleRate)
        : coefficient(static_cast<float>(2.0 * std::sin(3.14159265358979323846 * cutoff / sampleRate)))
    {
    }

    float Process(float x)
    {
        for (float& s : state)
        {
            const float hp = x - s;
            s += coefficient * (x - s);
            x = hp;
        }
        return x;
    }

    void Clear()
    {
        for (float& s : state)
            s = 0.0f;
    }
};
} // namespace CZelRotaryFx
