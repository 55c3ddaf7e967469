#pragma once

namespace CZelRotaryFx
{
// A rotor's angle in revolutions. Wrapped only downward: a rotor rocking
// around zero speed near angle 0 may sit slightly below 0 until it moves up.
class CPhasor
{
public:
    float phase = 0.0f;
    float inverseSampleRate;

    explicit CPhasor(float sampleRate) : inverseSampleRate(1.0f / sampleRate) {}

    void Advance(float speed)
    {
        phase += speed * inverseSampleRate;
        if (phase > 1.0f)
            phase -= 1.0f;
    }
};
} // namespace CZelRotaryFx
