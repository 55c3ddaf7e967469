#pragma once

namespace CZelRotaryFx
{
// Speed codes shared by the model, its rotors and SetSpeed.
enum SpeedCode
{
    kSpeedNone = -1,
    kSpeedStop = 0,
    kSpeedSlow = 1,
    kSpeedFast = 2
};

// The rotary loudspeaker: horn and drum rotors heard through two microphones.
class CRotary
{
public:
    explicit CRotary(float sampleRate);

    void ProcessFrame(float input, float& left, float& right)
    {
        left = input;
        right = input;
    }

    // Clears the signal memories when BYPASS is switched on; rotors keep turning.
    void Reset();

    void SetSpeed(int speed);

    // Motion
    void SetHornSlow(float b);
    void SetHornFast(float b);
    void SetBassSlow(float b);
    void SetBassFast(float b);
    void SetHornUp(float b);
    void SetHornDown(float b);
    void SetBassUp(float b);
    void SetBassDown(float b);
    void SetStopPosition(float b);
    // Off restores the bass speeds from the Bass Slow and Bass Fast values
    // (integers 0..127; larger ones are left alone).
    void SetMemphisStyle(bool on, int bassSlowValue, int bassFastValue);
    void SetFrontStop(bool on);

    // Sound
    void SetBalance(float b);
    void SetAmbience(float b);
    void SetCabinet(float b);
    void SetMicAngle(float b);
    void SetMicDistance(float b);
    void SetHornEq(float b);
    void SetMidReflections(float b);
    void SetDopplerIntensity(float b);
    void SetDryLeak(float b);
    void SetBassPort(float b);
    void SetFeedback(float b);
    void SetNoises(float b);

    // Rotor angles in revolutions, for display.
    float GetHornPhase() const { return 0.0f; }
    float GetBassPhase() const { return 0.0f; }
};
} // namespace CZelRotaryFx
