#pragma once

namespace CZelRotaryFx
{
// A rotor's angle in revolutions. Wrapped only downward: a rotor rocking
// around zero speed near angle 0 may sit slightly below 0 until it moves up.
class CPhasor
{
public:
    explicit CPhasor(float sampleRate) : inverseSampleRate(1.0f / sampleRate) {}

    float Phase() const { return phase; }

    void Advance(float speed)
    {
        phase += speed * inverseSampleRate;
        if (phase > 1.0f)
            phase -= 1.0f;
    }

    // Turns the rotor to `angle` at once, as Stop Position does to a braked one.
    void TurnTo(float angle) { phase = angle; }

private:
    float phase = 0.0f;
    float inverseSampleRate;
};
} // namespace CZelRotaryFx
