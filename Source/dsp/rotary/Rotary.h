#pragma once

#include "ClickPlayer.h"
#include "Diffuser.h"
#include "HighpassCascade.h"
#include "Phasor.h"
#include "../ResonantLowpass.h"
#include "Rotor.h"
#include "SampleDelay.h"

#include <cmath>
#include <vector>

namespace CZelRotaryFx
{
// The rotary loudspeaker: horn and drum rotors heard through two microphones
// in a wooden cabinet, with the room, the leakage past the rotors, the
// feedback into the tube amplifier and the mechanical noises.
class CRotary
{
public:
    explicit CRotary(float sampleRate);

    // One frame: mono in, microphone A to the left, microphone B to the right.
    void ProcessFrame(float input, float& left, float& right)
    {
        const float in = input + feedbackState;

        hornRotor.AdvanceRotor();
        const SFacing face = FacingAt(hornPhase.phase);

        const float H = hornEqFilter.Process(hornCrossover.Process(hornBalance * in));
        const float X = H + 0.55f * hornLine[static_cast<size_t>(hornWritePosition + K - 1)];

        const SHornOffsets at = HornOffsets(face);
        const float mid1 = ReadHornLine(at.mid1);
        const float mid2 = ReadHornLine(at.mid2);
        const float tapA = ReadHornLine(at.tapA);
        const float tapB = ReadHornLine(at.tapB);

        // The mid reflections reach microphone B through an all-pass, so the
        // two sides hear them with different phase.
        const float M = (mid1 + mid2 + X) * (face.FM * face.FM + midLevel);
        const float c = 1.0f - 0.045f * face.FM;
        const float AP = midAllpassState - c * M;
        midAllpassState = M + c * AP;

        StoreHornLine(X);

        // The fifth power narrows the level peak to the moment the horn faces
        // the microphone.
        const double gA = static_cast<double>(hornLevel) + static_cast<double>(hornDepth) * Fifth(face.FA);
        const double gB = static_cast<double>(hornLevel) + static_cast<double>(hornDepth) * Fifth(face.FB);
        const float hornA = static_cast<float>(gA * static_cast<double>(tapA + X) + static_cast<double>(M));
        const float hornB = static_cast<float>(gB * static_cast<double>(tapB + X) + static_cast<double>(AP));

        bassRotor.AdvanceRotor();
        const float Bd = BassCombDepth(bassPhase.phase);
        const float xb = (in - bassCrossover.Process(in)) * bassBalance;
        const float direct = bassDirectFilter.Process(xb) * (bassPort + bassLevel);
        bassLine.Write(xb);
        const float delayed = bassLine.Read(BassOffset(Bd));
        const float comb = bassCombFilter.Process(xb - delayed) * Bd * 3.0f;
        const float bass = direct + comb;

        const float S = bass + hornA + hornB;

        // The loop closes one frame later; S is taken before the terms below,
        // so none of them feeds back.
        feedbackState = feedbackFilter.Process(feedbackGain * S);
        const float dryTerm = in * dryLeak;
        const CResonantLowpass4::Lanes cabinet = cabinetFilters.Process(CResonantLowpass4::Lanes{S, S, S, S});
        const float cabinetTerm = cabinetLevel * (((cabinet[0] + cabinet[1]) + cabinet[2]) + cabinet[3]);
        float room = ambienceFilter.Process(S + bass);
        for (CDiffuser& d : ambienceDiffusers)
            room = d.Process(room);
        const float ambienceTerm = ambienceLevel * room;

        const float clickTerm = clickPlayer.Next() * clickLevel;
        float windA = 0.0f;
        float windB = 0.0f;
        if (windLevel > 0.0f)
            Wind(face, windA, windB);

        const float P = bass + ((dryTerm + cabinetTerm) + clickTerm);
        const float A = ((hornA + P) + ambienceTerm) + windA;
        const float B = ((P + hornB) + ambienceTerm) + windB;

        // A signal common to both microphones comes out at 1.5 times its level.
        const float mid = (B + A) * 0.75f;
        const float side = A - B;
        left = side + mid;
        right = mid - side;
    }

    // Clears the signal memories when BYPASS is switched on. The rotors, the
    // crossovers, the mid all-pass, the feedback, the click and the noise
    // generator carry on.
    void Reset();

    // Forgets every signal memory, the feedback loop included; used to
    // recover after a non-finite value got into the model.
    void ClearSignalState();

    // 0 = stop (brake), 1 = slow, 2 = fast; the present code changes nothing.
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
    // (integers 0..127; others are left alone).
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
    float GetHornPhase() const { return hornPhase.phase; }
    float GetBassPhase() const { return bassPhase.phase; }

    // How squarely a rotor at angle p points at the point q on the circle:
    // 1 facing it, falling linearly to 0 facing away.
    static float Facing(float p, float q)
    {
        float w = p - q;
        if (w < 0.0f)
            w += 1.0f;
        return std::fabs(2.0f * w - 1.0f);
    }

    // Facing of the horn toward microphone A, microphone B (raised by 0.15)
    // and the mid-reflection point.
    struct SFacing
    {
        float FA, FB, FM;
    };
    SFacing FacingAt(float p) const { return {Facing(p, 0.0f), Facing(p, micAngle) + 0.15f, Facing(p, midAngle)}; }

    // Read offsets into the horn line; they follow the horn's angle, which
    // gives the Doppler movement. Always within 0.01 x N1 .. N1.
    struct SHornOffsets
    {
        float mid1, mid2, tapA, tapB;
    };
    SHornOffsets HornOffsets(const SFacing& f) const
    {
        const float n = static_cast<float>(N1);
        return {n - (f.FM * 0.26f + 0.12f) * n, n - (f.FM * -0.42f + 0.99f) * n, n - f.FA * dopplerDepth * n,
                n - dopplerDepth * f.FB * n};
    }

    // The drum's comb depth, changing sign with its angle r.
    float BassCombDepth(float r) const { return (std::fabs(2.0f * r - 1.0f) - 0.5f) * bassDepth; }
    // Within 0.15 x N3 .. 0.85 x N3.
    float BassOffset(float combDepth) const { return static_cast<float>(bassLine.length) * (combDepth + 0.5f); }

    // The X stored N1 + 1 - d frames ago, 0 < d <= N1, interpolated toward the newer neighbour.
    float ReadHornLine(float d) const
    {
        const int i = static_cast<int>(d);
        const float frac = d - static_cast<float>(i);
        const float older = hornLine[static_cast<size_t>(hornWritePosition + i - 1)];
        const float newer = hornLine[static_cast<size_t>(hornWritePosition + i)];
        return older + frac * (newer - older);
    }

    // Control
    float sampleRate;
    int speedState = kSpeedNone;
    bool frontStop = true;
    float hornSlow = 0.77f, hornFast = 6.9f;
    float hornUp = 1.0f, hornDown = 0.8f;
    float bassSlow = 0.72f, bassFast = 6.4f;
    float bassUp = 5.0f, bassDown = 4.0f;
    // Refreshed only by a speed change; the wind level reads it.
    float hornRangeInverse = 0.0f;
    CPhasor hornPhase;
    CPhasor bassPhase;
    CRotor hornRotor;
    CRotor bassRotor;

    // Horn and drum. The horn line keeps each X twice, N1 apart, so that no
    // read has to wrap.
    std::vector<float> hornLine;
    int N1;
    int hornWritePosition = 0;
    int K;
    float rateScale;
    float hornBalance = 0.4f, bassBalance = 0.4f;
    float hornLevel = 1.75f, bassLevel = 1.0f, hornDepth = 1.1f, bassDepth = 0.5f;
    float micAngle = 0.15389305f, midAngle = 0.9230535f;
    float midLevel = 1.25f;
    float dopplerDepth = 0.582f;
    float bassPort = 0.25f;
    CSampleDelay bassLine;
    CResonantLowpass bassDirectFilter;
    CResonantLowpass bassCombFilter;
    CResonantLowpass hornEqFilter;
    CHighpassCascade hornCrossover;
    CHighpassCascade bassCrossover;
    float midAllpassState = 0.0f;

    // Cabinet, room, leakage and tube feedback
    float ambienceLevel = 0.015f;
    float cabinetLevel = 0.075f;
    float dryLeak = 0.0f;
    float feedbackGain = 0.0f;
    float feedbackState = 0.0f;
    CResonantLowpass4 cabinetFilters;
    CResonantLowpass ambienceFilter;
    CResonantLowpass feedbackFilter;
    CDiffuser ambienceDiffusers[4];

    // Mechanical noises
    float clickLevel = 0.0f;
    float windLevel = 0.0f;
    CResonantLowpass windFilter;
    double noiseState = 19.19191919191919;
    CClickPlayer clickPlayer;

private:
    static double Fifth(float x)
    {
        const double d = x;
        const double d2 = d * d;
        return d2 * d2 * d;
    }

    void StoreHornLine(float X)
    {
        hornLine[static_cast<size_t>(hornWritePosition)] = X;
        hornLine[static_cast<size_t>(hornWritePosition + N1)] = X;
        hornWritePosition = hornWritePosition + 1 == N1 ? 0 : hornWritePosition + 1;
    }

    // Air blown across the microphones, growing with the square of the horn's
    // speed away from its slow speed; loudest toward the mid-reflection point.
    void Wind(const SFacing& face, float& windA, float& windB)
    {
        const float s = (hornRotor.currentSpeed - hornSlow) * hornRangeInverse;
        double x = noiseState;
        x = x * x;
        x = x - std::trunc(x);
        const double n = 2.0 * (x - 0.5);
        noiseState = x + 19.0;
        const float w = windLevel * ((windFilter.Process(static_cast<float>(n)) * s) * s);
        const float w2 = (face.FM + 0.5f) * w;
        windA = face.FA * w2;
        windB = w2 - windA;
    }

    void RecomputeSteps();
};
} // namespace CZelRotaryFx
