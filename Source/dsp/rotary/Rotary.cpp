#include "Rotary.h"

#include "RelaySamples.h"
#include "RotorLaws.h"

#include <algorithm>
#include <cassert>
#include <iterator>

namespace CZelRotaryFx
{
namespace
{
// Each recording holds one value beyond its played length for the interpolation.
const float kSlowToFastLength = static_cast<float>(std::size(smp_RelaisS2F) - 1);
const float kFastToSlowLength = static_cast<float>(std::size(smp_RelaisF2S) - 1);
} // namespace

CRotary::CRotary(float rate)
    : sampleRate(rate),
      hornPhase(rate),
      bassPhase(rate),
      hornRotor(rate, hornPhase),
      bassRotor(rate, bassPhase),
      N1(static_cast<int>(0.0035f * rate)),
      K(static_cast<int>(static_cast<float>(N1) * 0.63f)),
      rateScale(44100.0f / rate),
      bassLine(static_cast<int>(0.0029f * rate)),
      crossovers(700.0f, 600.0f, rate),
      ambienceDiffusers{{141, rate}, {281, rate}, {833, rate}, {1329, rate}},
      windFilter(0.02f, 0.65f, rateScale),
      clickPlayer(rate)
{
    voiceFilters.SetCoefficients(kHornEqLane, 0.2f, 0.0f, rateScale);
    voiceFilters.SetCoefficients(kDirectLane, 0.03f, 0.6f, rateScale);
    voiceFilters.SetCoefficients(kCombLane, 0.1f, 0.4f, rateScale);
    const float cabinet[4][2] = {{0.37f, 0.88f}, {0.038f, 0.95f}, {0.025f, 0.95f}, {0.014f, 0.65f}};
    for (int i = 0; i < 4; ++i)
        cabinetFilters.SetCoefficients(i, cabinet[i][0], cabinet[i][1], rateScale);
    roomFilters.SetCoefficients(kAmbienceLane, 0.235f, 0.05f, rateScale);
    roomFilters.SetCoefficients(kFeedbackLane, 0.065f, 0.25f, rateScale);
    hornLine.assign(static_cast<size_t>(2 * N1), 0.0f);
    // A chunk's write positions wrap at most once (FollowHorn).
    assert(N1 >= kChunkFrames);
    SetSpeed(kSpeedSlow);
}

void CRotary::Reset()
{
    std::fill(hornLine.begin(), hornLine.end(), 0.0f);
    bassLine.Clear();
    voiceFilters.Reset();
    cabinetFilters.Reset();
    roomFilters.Reset(kAmbienceLane);
    for (CDiffuser& d : ambienceDiffusers)
        d.Clear();
    windFilter.Reset();
}

void CRotary::ClearSignalState()
{
    Reset();
    crossovers.Clear();
    midAllpassState = 0.0f;
    feedbackState = 0.0f;
    roomFilters.Reset(kFeedbackLane);
}

void CRotary::RecomputeSteps()
{
    hornRotor.upStep = hornRotor.StepFor(hornFast, hornSlow, hornUp);
    hornRotor.downStep = hornRotor.StepFor(hornFast, hornSlow, hornDown);
    bassRotor.upStep = bassRotor.StepFor(bassFast, bassSlow, bassUp);
    bassRotor.downStep = bassRotor.StepFor(bassFast, bassSlow, bassDown);
}

void CRotary::SetSpeed(int speed)
{
    if (speed == speedState || speed < kSpeedStop || speed > kSpeedFast)
        return;
    speedState = speed;
    hornRotor.speedState = speed;
    bassRotor.speedState = speed;
    hornRangeInverse = 1.0f / (hornFast - hornSlow);
    RecomputeSteps();

    switch (speed)
    {
    case kSpeedFast:
        hornRotor.targetSpeed = hornFast;
        bassRotor.targetSpeed = bassFast;
        clickPlayer.Start(smp_RelaisS2F, kSlowToFastLength);
        break;
    case kSpeedSlow:
        hornRotor.targetSpeed = hornSlow;
        bassRotor.targetSpeed = bassSlow;
        clickPlayer.Start(smp_RelaisF2S, kFastToSlowLength);
        break;
    default:
        // With Front Stop the rotors keep turning at their slow speed until
        // they pass the stop window; without it they brake at once.
        if (frontStop)
        {
            hornRotor.targetSpeed = hornRotor.stopThreshold = hornSlow;
            bassRotor.targetSpeed = bassRotor.stopThreshold = bassSlow;
        }
        else
        {
            hornRotor.targetSpeed = 0.0f;
            bassRotor.targetSpeed = 0.0f;
        }
        // The brake decelerates more gently than the plain slow-down.
        hornRotor.downStep = hornRotor.StepFor(hornFast, hornSlow, hornDown * 2.3f);
        bassRotor.downStep = bassRotor.StepFor(bassFast, bassSlow, bassDown * 3.0f);
        break;
    }
}

void CRotary::SetHornSlow(float b)
{
    hornSlow = RotorSpeed(b, kHornSlowNominal);
    if (speedState == kSpeedSlow)
        hornRotor.targetSpeed = hornSlow;
}

void CRotary::SetHornFast(float b)
{
    hornFast = RotorSpeed(b, kHornFastNominal);
    if (speedState == kSpeedFast)
        hornRotor.targetSpeed = hornFast;
}

void CRotary::SetBassSlow(float b)
{
    bassSlow = RotorSpeed(b, kBassSlowNominal);
    if (speedState == kSpeedSlow)
        bassRotor.targetSpeed = bassSlow;
}

void CRotary::SetBassFast(float b)
{
    bassFast = RotorSpeed(b, kBassFastNominal);
    if (speedState == kSpeedFast)
        bassRotor.targetSpeed = bassFast;
}

void CRotary::SetHornUp(float b)
{
    hornUp = static_cast<float>(RampTime(b, kHornUpScale));
    RecomputeSteps();
}

void CRotary::SetHornDown(float b)
{
    hornDown = static_cast<float>(RampTime(b, kHornDownScale));
    RecomputeSteps();
}

void CRotary::SetBassUp(float b)
{
    bassUp = static_cast<float>(RampTime(b, kBassUpScale));
    RecomputeSteps();
}

void CRotary::SetBassDown(float b)
{
    bassDown = static_cast<float>(RampTime(b, kBassDownScale));
    RecomputeSteps();
}

void CRotary::SetStopPosition(float b)
{
    const float p = b * 0.98f + 0.01f;
    for (CRotor* rotor : {&hornRotor, &bassRotor})
    {
        rotor->stopPosition = p;
        // A braked rotor is turned to the new angle at once.
        if (rotor->speedState == kSpeedStop)
            rotor->phase.phase = p;
    }
}

void CRotary::SetMemphisStyle(bool on, int bassSlowValue, int bassFastValue)
{
    if (on)
    {
        // The drum is unplugged: it runs down with its present down step and
        // every later step computation gives it 0.
        bassSlow = 0.0f;
        bassFast = 0.0f;
        if (speedState == kSpeedSlow || speedState == kSpeedFast)
            bassRotor.targetSpeed = 0.0f;
        return;
    }
    if (bassSlowValue >= 0 && bassSlowValue <= 127)
        SetBassSlow(static_cast<float>(bassSlowValue) / 127.0f);
    if (bassFastValue >= 0 && bassFastValue <= 127)
        SetBassFast(static_cast<float>(bassFastValue) / 127.0f);
}

void CRotary::SetFrontStop(bool on)
{
    frontStop = on;
    hornRotor.frontStop = on;
    bassRotor.frontStop = on;
}

void CRotary::SetBalance(float b)
{
    hornBalance = std::min(0.5f, (b + b) * 0.4f);
    bassBalance = std::min(0.5f, (2.0f - (b + b)) * 0.4f);
}

void CRotary::SetAmbience(float b) { ambienceLevel = b * 0.03f; }

void CRotary::SetCabinet(float b) { cabinetLevel = b * 0.15f; }

void CRotary::SetMicAngle(float b)
{
    // Microphone B sits 0 to 180 degrees from A; the mid reflections come
    // from half that angle on the other side of A.
    const float t = 0.5f * std::pow(b, 1.7f);
    micAngle = t;
    midAngle = 1.0f - 0.5f * t;
}

void CRotary::SetMicDistance(float b)
{
    hornLevel = 0.5f * b + 1.5f;
    bassLevel = 0.8f + 0.4f * b;
    hornDepth = 1.7f - 1.2f * b;
    bassDepth = 0.7f - 0.4f * b;
}

void CRotary::SetHornEq(float b) { voiceFilters.SetCoefficients(kHornEqLane, 0.2f * (0.6f * b + 0.7f), 0.0f, rateScale); }

void CRotary::SetMidReflections(float b) { midLevel = b + 0.75f; }

void CRotary::SetDopplerIntensity(float b) { dopplerDepth = 0.4f * b + 0.382f; }

void CRotary::SetDryLeak(float b) { dryLeak = b * 0.35f; }

void CRotary::SetBassPort(float b) { bassPort = b + 0.25f; }

void CRotary::SetFeedback(float b) { feedbackGain = 0.6f * b; }

void CRotary::SetNoises(float b)
{
    clickLevel = 0.04f * b;
    windLevel = b * 0.05f;
}
} // namespace CZelRotaryFx
