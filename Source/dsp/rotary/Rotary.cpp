/*
 * Sets up the rotary speaker model and turns its controls into rotor targets, ramp steps, levels
 * and filter coefficients. The per-frame code in the header reads these values, so a handler does
 * its arithmetic once instead of in every frame. The motion handlers and SetSpeed share speedState
 * and the stored slow and fast speeds: a handler stores its speed, and SetSpeed picks which stored
 * pair the rotors head for.
 */
#include "Rotary.h"

#include "RelaySamples.h"
#include "RotorLaws.h"
#include "StageValue.h"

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

// The horn takes the 700 Hz high-pass lane; the drum takes what the 600 Hz lane removes, as Voice
// subtracts that lane from the input.
CRotary::SVoices::SVoices(float sampleRate, float rateScale) : crossovers(700.0f, 600.0f, sampleRate)
{
    voiceFilters.SetCoefficients(kHornEqLane, 0.2f, 0.0f, rateScale);
    voiceFilters.SetCoefficients(kDirectLane, 0.03f, 0.6f, rateScale);
    voiceFilters.SetCoefficients(kCombLane, 0.1f, 0.4f, rateScale);
}

// N1, the horn line, is 3.5 ms long; its comb reads it at K = 0.63 x N1.
CRotary::SHorn::SHorn(float sampleRate)
    : line(static_cast<int>(0.0035f * sampleRate)),
      combOffset(static_cast<int>(static_cast<float>(line.Length()) * 0.63f))
{
}

// N3, the bass line, is 2.9 ms long.
CRotary::SDrum::SDrum(float sampleRate) : bassLine(static_cast<int>(0.0029f * sampleRate)) {}

// Diffuser lengths are plain frame counts and do not scale with the rate: 1329 frames last about
// 30 ms at 44100 Hz and half that at 88200 Hz.
CRotary::SEnclosure::SEnclosure(float sampleRate, float rateScale)
    : ambienceDiffusers{{141, sampleRate}, {281, sampleRate}, {833, sampleRate}, {1329, sampleRate}}
{
    // One pair per lane; Enclose feeds the same speaker sum to all four lanes and adds their
    // outputs.
    const float cabinet[4][2] = {{0.37f, 0.88f}, {0.038f, 0.95f}, {0.025f, 0.95f}, {0.014f, 0.65f}};
    for (int i = 0; i < 4; ++i)
        cabinetFilters.SetCoefficients(i, cabinet[i][0], cabinet[i][1], rateScale);
    roomFilters.SetCoefficients(kAmbienceLane, 0.235f, 0.05f, rateScale);
    roomFilters.SetCoefficients(kFeedbackLane, 0.065f, 0.25f, rateScale);
}

CRotary::SNoises::SNoises(float sampleRate, float rateScale) : clickPlayer(sampleRate), wind(rateScale) {}

// Members are built in the order the class declares them: the phasors before the rotors that take
// them, and rateScale before the parts whose filters are scaled by it. Moving those declarations
// would pass on unset values.
CRotary::CRotary(float rate)
    : sampleRate(rate),
      hornPhase(rate),
      bassPhase(rate),
      hornRotor(rate, hornPhase),
      bassRotor(rate, bassPhase),
      rateScale(44100.0f / rate),
      voices(rate, rateScale),
      horn(rate),
      drum(rate),
      enclosure(rate, rateScale),
      noises(rate, rateScale)
{
    // A chunk's write positions wrap at most once (FollowHorn).
    assert(horn.line.Length() >= kChunkFrames);
    // Gives the rotors their first targets and steps and fills hornRangeInverse, which starts at
    // 0. It also starts the drop-out click, but clickLevel is 0 until SetNoises raises it.
    SetSpeed(kSpeedSlow);
}

void CRotary::ResetForBypass()
{
    horn.line.Reset();
    drum.bassLine.Reset();
    voices.voiceFilters.Reset();
    enclosure.cabinetFilters.Reset();
    // Only this lane is cleared, because the feedback filter shares the vector and has to carry on
    // through a bypass.
    enclosure.roomFilters.Reset(kAmbienceLane);
    for (CDiffuser& diffuser : enclosure.ambienceDiffusers)
        diffuser.Reset();
    noises.wind.Reset();
}

// A non-finite value in a recursive state renews itself every frame, so the states that a bypass
// spares must be cleared here too. The rotors do not depend on the audio and need no reset.
void CRotary::Reset()
{
    ResetForBypass();
    voices.crossovers.Reset();
    horn.midAllpassState = 0.0f;
    enclosure.feedbackState = 0.0f;
    enclosure.roomFilters.Reset(kFeedbackLane);
}

void CRotary::RecomputeSteps()
{
    hornRotor.SetSteps(hornRotor.StepFor(hornFast, hornSlow, hornUp), hornRotor.StepFor(hornFast, hornSlow, hornDown));
    bassRotor.SetSteps(bassRotor.StepFor(bassFast, bassSlow, bassUp), bassRotor.StepFor(bassFast, bassSlow, bassDown));
}

void CRotary::SetSpeed(int speed)
{
    // Repeating the present speed must not restart the click or the ramps; codes outside stop to
    // fast are ignored.
    if (speed == speedState || speed < kSpeedStop || speed > kSpeedFast)
        return;
    speedState = speed;
    hornRotor.SetSpeedState(speed);
    bassRotor.SetSpeedState(speed);
    hornRangeInverse = 1.0f / (hornFast - hornSlow);
    // Has to run before the switch, since the stop case replaces the down steps set here with its
    // own.
    RecomputeSteps();

    switch (speed)
    {
    case kSpeedFast:
        hornRotor.SetTarget(hornFast);
        bassRotor.SetTarget(bassFast);
        noises.clickPlayer.Start(smp_RelaisS2F, kSlowToFastLength);
        break;
    case kSpeedSlow:
        hornRotor.SetTarget(hornSlow);
        bassRotor.SetTarget(bassSlow);
        noises.clickPlayer.Start(smp_RelaisF2S, kFastToSlowLength);
        break;
    default:
        // With Front Stop the rotors keep turning at their slow speed until
        // they pass the stop window; without it they brake at once.
        if (frontStop)
        {
            hornRotor.SetTargetUntilStopWindow(hornSlow);
            bassRotor.SetTargetUntilStopWindow(bassSlow);
        }
        else
        {
            hornRotor.SetTarget(0.0f);
            bassRotor.SetTarget(0.0f);
        }
        // The brake decelerates more gently than the plain slow-down.
        hornRotor.SetDownStep(hornRotor.StepFor(hornFast, hornSlow, hornDown * 2.3f));
        // With the starting ramp times, the horn's 0.8 becomes 1.84 and the drum's 4 becomes 12.
        bassRotor.SetDownStep(bassRotor.StepFor(bassFast, bassSlow, bassDown * 3.0f));
        break;
    }
}

// The new speed becomes the target only while slow is the speed in force; otherwise it waits for
// the next SetSpeed. The ramp steps are not recomputed here. The other three speed handlers work
// the same way.
void CRotary::SetHornSlow(float b)
{
    hornSlow = RotorSpeed(b, kHornSlowNominal);
    if (speedState == kSpeedSlow)
        hornRotor.SetTarget(hornSlow);
}

void CRotary::SetHornFast(float b)
{
    hornFast = RotorSpeed(b, kHornFastNominal);
    if (speedState == kSpeedFast)
        hornRotor.SetTarget(hornFast);
}

void CRotary::SetBassSlow(float b)
{
    bassSlow = RotorSpeed(b, kBassSlowNominal);
    if (speedState == kSpeedSlow)
        bassRotor.SetTarget(bassSlow);
}

void CRotary::SetBassFast(float b)
{
    bassFast = RotorSpeed(b, kBassFastNominal);
    if (speedState == kSpeedFast)
        bassRotor.SetTarget(bassFast);
}

// Recomputing at once hands the new ramp time to the rotors without waiting for a speed change.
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

// Maps b to 0.01 to 0.99 of a revolution, keeping the stop angle clear of the point where the
// phase wraps.
void CRotary::SetStopPosition(float b)
{
    const float position = b * 0.98f + 0.01f;
    hornRotor.SetStopPosition(position);
    bassRotor.SetStopPosition(position);
}

// The style is held only as two zero speeds, with no flag, so switching it off needs the knob
// values from the caller.
void CRotary::SetMemphisStyle(bool on, int bassSlowValue, int bassFastValue)
{
    if (on)
    {
        // The drum is unplugged: it runs down with its present down step and
        // every later step computation gives it 0.
        bassSlow = 0.0f;
        bassFast = 0.0f;
        if (speedState == kSpeedSlow || speedState == kSpeedFast)
            bassRotor.SetTarget(0.0f);
        return;
    }
    if (IsStageValue(bassSlowValue))
        SetBassSlow(StageFraction(bassSlowValue));
    if (IsStageValue(bassFastValue))
        SetBassFast(StageFraction(bassFastValue));
}

void CRotary::SetFrontStop(bool on)
{
    frontStop = on;
    hornRotor.SetFrontStop(on);
    bassRotor.SetFrontStop(on);
}

// Both gains are 0.4 at the middle. The horn's reaches its cap of 0.5 at b = 0.625 and the drum's
// at 0.375, so beyond those points only the other voice gets quieter.
void CRotary::SetBalance(float b)
{
    voices.hornBalance = std::min(0.5f, (b + b) * 0.4f);
    voices.bassBalance = std::min(0.5f, (2.0f - (b + b)) * 0.4f);
}

void CRotary::SetAmbience(float b)
{
    enclosure.ambienceLevel = b * 0.03f;
}

void CRotary::SetCabinet(float b)
{
    enclosure.cabinetLevel = b * 0.15f;
}

void CRotary::SetMicAngle(float b)
{
    // Microphone B sits 0 to 180 degrees from A; the mid reflections come
    // from half that angle on the other side of A.
    const float micAngle = 0.5f * std::pow(b, 1.7f);
    // Angles are in revolutions with microphone A at 0: b = 1 puts B at 0.5 and the mid point at
    // 0.75. Facing adds at most one turn, so both must stay within 0 to 1.
    horn.micAngle = micAngle;
    horn.midAngle = 1.0f - 0.5f * micAngle;
}

// Distance flattens the swing: at microphone A the horn's gain runs from 1.5 to 3.2 at b = 0, but
// from 2.0 to 2.5 at b = 1. bassDepth must not exceed 0.7, or BassOffset leaves its stated range.
void CRotary::SetMicDistance(float b)
{
    horn.hornLevel = 0.5f * b + 1.5f;
    drum.bassLevel = 0.8f + 0.4f * b;
    horn.hornDepth = 1.7f - 1.2f * b;
    drum.bassDepth = 0.7f - 0.4f * b;
}

void CRotary::SetHornEq(float b)
{
    voices.voiceFilters.SetCoefficients(kHornEqLane, 0.2f * (0.6f * b + 0.7f), 0.0f, rateScale);
}

void CRotary::SetMidReflections(float b)
{
    horn.midLevel = b + 0.75f;
}

void CRotary::SetDopplerIntensity(float b)
{
    // At most 0.782; with microphone B's facing of up to 1.15 that reaches about 0.9 of the line.
    // A depth above about 0.87 would make the offset negative.
    horn.dopplerDepth = 0.4f * b + 0.382f;
}

void CRotary::SetDryLeak(float b)
{
    enclosure.dryLeak = b * 0.35f;
}

void CRotary::SetBassPort(float b)
{
    drum.bassPort = b + 0.25f;
}

void CRotary::SetFeedback(float b)
{
    // Exactly 0 at b = 0, which is the value Process tests to choose the open loop.
    enclosure.feedbackGain = 0.6f * b;
}

// The click player advances even at level 0, so raising the level during a click lets only its
// remainder be heard.
void CRotary::SetNoises(float b)
{
    noises.clickLevel = 0.04f * b;
    noises.wind.SetLevel(b * 0.05f);
}
} // namespace CZelRotaryFx
