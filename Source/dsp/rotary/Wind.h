#pragma once

#include "../ResonantLowpass.h"

#include <cmath>

namespace CZelRotaryFx
{
// Air the turning horn blows across the microphones: a filtered noise whose
// level grows with the square of the horn's speed factor (0 at the slow
// speed, 1 at the fast one), loudest when the horn faces the mid-reflection
// point and going to microphone A as the horn faces A.
class CWind
{
public:
    explicit CWind(float rateScale) : filter(0.02f, 0.65f, rateScale) {}

    void SetLevel(float level) { windLevel = level; }
    // At level 0 neither the generator nor the filter advance.
    bool IsBlowing() const { return windLevel > 0.0f; }

    void Blow(float speedFactor, float facingA, float facingMid, float& windA, float& windB)
    {
        // The generator squares its state and keeps the fraction, in double
        // precision; the state stays between 19 and 20.
        double state = noiseState;
        state = state * state;
        state = state - std::trunc(state);
        const double noise = 2.0 * (state - 0.5);
        noiseState = state + 19.0;
        const float wind = windLevel * ((filter.Process(static_cast<float>(noise)) * speedFactor) * speedFactor);
        const float spread = (facingMid + 0.5f) * wind;
        windA = facingA * spread;
        windB = spread - windA;
    }

    // Clears the filter; the generator carries on.
    void Reset() { filter.Reset(); }

    double NoiseState() const { return noiseState; }
    const CResonantLowpass& Filter() const { return filter; }

    static constexpr double kInitialNoiseState = 19.19191919191919;

private:
    float windLevel = 0.0f;
    CResonantLowpass filter;
    double noiseState = kInitialNoiseState;
};
} // namespace CZelRotaryFx
