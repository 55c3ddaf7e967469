#pragma once

#include "Phasor.h"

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

// Slews one rotor's speed toward its target and turns its angle. With Front
// Stop and the brake engaged, the target drops to 0 once the rotor runs at or
// below its threshold through the window just below the stop position, so it
// comes to rest near that angle.
class CRotor
{
public:
    CRotor(float rate, CPhasor& phasor) : sampleRate(rate), phase(phasor) {}

    // Speed change per sample for a full change between slow and fast in
    // `seconds`; a partial change takes proportionally less.
    float StepFor(float fast, float slow, float seconds) const { return (fast - slow) / (seconds * sampleRate + 1.0f); }

    void SetSteps(float up, float down)
    {
        upStep = up;
        downStep = down;
    }
    void SetDownStep(float down) { downStep = down; }
    void SetSpeedState(int speed) { speedState = speed; }
    void SetTarget(float speed) { targetSpeed = speed; }
    // Braking with Front Stop: turn on at `speed` until the stop window
    // passes, then brake.
    void SetTargetUntilStopWindow(float speed) { targetSpeed = stopThreshold = speed; }
    void SetFrontStop(bool on) { frontStop = on; }

    void SetStopPosition(float position)
    {
        stopPosition = position;
        // A braked rotor is turned to the new angle at once.
        if (speedState == kSpeedStop)
            phase.TurnTo(position);
    }

    void AdvanceRotor()
    {
        // No clamp at the target: a rotor that has arrived rocks within one step around it.
        if (targetSpeed > currentSpeed)
            currentSpeed += upStep;
        else
            currentSpeed -= downStep;

        const float angle = phase.Phase();
        if (frontStop && speedState == kSpeedStop && currentSpeed <= stopThreshold && angle > stopPosition - 0.05f
            && angle < stopPosition)
            targetSpeed = 0.0f;

        phase.Advance(currentSpeed);
    }

    float CurrentSpeed() const { return currentSpeed; }
    float TargetSpeed() const { return targetSpeed; }
    float UpStep() const { return upStep; }
    float DownStep() const { return downStep; }
    float StopThreshold() const { return stopThreshold; }

private:
    float sampleRate;
    float currentSpeed = 0.0f;
    float targetSpeed = 0.0f;
    float upStep = 0.0f;
    float downStep = 0.0f;
    float stopThreshold = 0.0f;
    float stopPosition = 0.01f;
    bool frontStop = true;
    int speedState = kSpeedNone;
    CPhasor& phase;
};
} // namespace CZelRotaryFx
