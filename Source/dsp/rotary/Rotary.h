#pragma once

#include "../Chunk.h"
#include "../Lanes.h"
#include "ClickPlayer.h"
#include "Diffuser.h"
#include "HighpassCascade.h"
#include "Phasor.h"
#include "../ResonantLowpass.h"
#include "Rotor.h"
#include "SampleDelay.h"

#include <array>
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

    // n frames: mono in, microphone A to the left, microphone B to the
    // right. `input(j)` gives frame j's input; it is called frame by frame
    // in order, so the caller's own per-frame work (the drive) overlaps the
    // model's. Chunks of any length give the same result.
    template <typename Input>
    void Process(Input&& input, float* left, float* right, int n)
    {
        for (int done = 0; done < n; done += kChunkFrames)
        {
            const int chunk = n - done < kChunkFrames ? n - done : kChunkFrames;
            const auto chunkInput = [&](int j) { return input(done + j); };
            STrack track;
            SMix mix;
            if (feedbackGain == 0.0f)
                RunOpenLoop(chunkInput, track, mix, chunk);
            else
                RunClosedLoop(chunkInput, track, mix, chunk);
            Mix(track, mix, left + done, right + done, chunk);
        }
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

    // How squarely the horn at angle p points at a spot at angle `toward`:
    // 1 facing it, falling linearly to 0 facing away.
    static float Facing(float p, float toward)
    {
        float w = p - toward;
        w = w + (w < 0.0f ? 1.0f : 0.0f);
        return std::fabs(2.0f * w - 1.0f);
    }

    // The horn's facing toward microphone A, microphone B (raised by 0.15)
    // and the mid-reflection point.
    struct SFacing
    {
        float A, B, M;
    };
    SFacing FacingAt(float p) const { return {Facing(p, 0.0f), Facing(p, micAngle) + 0.15f, Facing(p, midAngle)}; }

    // Read offsets into the horn line for the two mid reflections and the
    // taps of microphones A and B; they follow the horn's angle, which gives
    // the Doppler movement. Always within 0.01 x N1 .. N1.
    std::array<float, 4> HornOffsets(SFacing face) const
    {
        const float n = static_cast<float>(N1);
        const auto at = [n](float f, float depth, float base) { return n - (f * depth + base) * n; };
        return {at(face.M, 0.26f, 0.12f), at(face.M, -0.42f, 0.99f), at(face.A, dopplerDepth, 0.0f),
                at(face.B, dopplerDepth, 0.0f)};
    }

    // The drum's comb depth, changing sign with its angle r.
    float BassCombDepth(float r) const { return (std::fabs(2.0f * r - 1.0f) - 0.5f) * bassDepth; }
    // Within 0.15 x N3 .. 0.85 x N3.
    float BassOffset(float combDepth) const { return static_cast<float>(bassLine.length) * (combDepth + 0.5f); }

    // Where the X stored N1 + 1 - d frames ago (0 < d <= N1) sits while the
    // next X goes to slot w: a slot and the fraction toward its newer
    // neighbour.
    struct SHornTap
    {
        int slot;
        float frac;
    };
    static SHornTap HornTap(float d, int w)
    {
        const int whole = static_cast<int>(d);
        return {whole + w - 1, d - static_cast<float>(whole)};
    }

    float ReadHornLine(SHornTap tap) const
    {
        const float older = hornLine[static_cast<size_t>(tap.slot)];
        const float newer = hornLine[static_cast<size_t>(tap.slot + 1)];
        return older + tap.frac * (newer - older);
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
    // Filters that run side by side share a vector, one lane each.
    enum CrossoverLane { kHornLane = 0, kBassLane = 1 };
    enum VoiceLane { kHornEqLane = 0, kDirectLane = 1, kCombLane = 2 };
    enum RoomLane { kAmbienceLane = 0, kFeedbackLane = 1 };
    CHighpassCascade crossovers;
    CResonantLowpass4 voiceFilters;
    float midAllpassState = 0.0f;

    // Cabinet, room, leakage and tube feedback
    float ambienceLevel = 0.015f;
    float cabinetLevel = 0.075f;
    float dryLeak = 0.0f;
    float feedbackGain = 0.0f;
    float feedbackState = 0.0f;
    CResonantLowpass4 cabinetFilters;
    CResonantLowpass4 roomFilters;
    CDiffuser ambienceDiffusers[4];

    // Mechanical noises
    float clickLevel = 0.0f;
    float windLevel = 0.0f;
    CResonantLowpass windFilter;
    double noiseState = 19.19191919191919;
    CClickPlayer clickPlayer;

private:
    // What the rotors and the click player give each frame of a chunk; none
    // of it depends on the audio.
    struct STrack
    {
        float hornAngle[kChunkFrames], bassAngle[kChunkFrames], hornSpeed[kChunkFrames];
        float facingA[kChunkFrames], facingM[kChunkFrames];
        SHornTap horn[4][kChunkFrames]; // mid reflections 1 and 2, microphones A and B
        float midGain[kChunkFrames];
        float allpassCoefficient[kChunkFrames];
        double gainA[kChunkFrames], gainB[kChunkFrames];
        float combDepth[kChunkFrames];
        float bassOffset[kChunkFrames];
        float click[kChunkFrames];
    };

    // What the crossovers, the voice filters and the horn give one frame.
    struct SVoiced
    {
        float M, AP;       // mid reflections, toward microphone A and through the all-pass toward B
        float tapA, tapB;  // the microphones' horn taps, X added
        float direct, comb; // the drum's direct sound and its comb, filtered
    };

    // The horn as microphones A and B hear it, the drum, and S, their sum.
    struct SSpeakers
    {
        float hornA, hornB, bass, S;
    };

    // Frame by frame, one per array: the SVoiced of a chunk.
    struct SVoicedChunk
    {
        float M[kChunkFrames], AP[kChunkFrames], tapA[kChunkFrames], tapB[kChunkFrames];
        float direct[kChunkFrames], comb[kChunkFrames];

        void Set(int j, const SVoiced& v)
        {
            M[j] = v.M;
            AP[j] = v.AP;
            tapA[j] = v.tapA;
            tapB[j] = v.tapB;
            direct[j] = v.direct;
            comb[j] = v.comb;
        }
        SVoiced At(int j) const { return {M[j], AP[j], tapA[j], tapB[j], direct[j], comb[j]}; }
    };

    // What a chunk's frames leave for the room and the final mix.
    struct SMix
    {
        float in[kChunkFrames];
        float hornA[kChunkFrames], hornB[kChunkFrames], bass[kChunkFrames];
        float room[kChunkFrames];
        float cabinet[kChunkFrames];
        float windA[kChunkFrames], windB[kChunkFrames];

        void SetSpeakers(int j, const SSpeakers& s)
        {
            hornA[j] = s.hornA;
            hornB[j] = s.hornB;
            bass[j] = s.bass;
        }
    };

    // The frame loop carries one long recursion: the tube feedback, which
    // runs from the input through both crossovers, the voice filters and
    // the horn into its loop filter and back. It bounds the loop's speed.
    // At Tube Feedback 0 that filter only ever sees 0 x S, so the loop is
    // open: a copy of the filter run on 0 gives the same values without
    // waiting for S. (Enclose still runs the filter itself, so its state is
    // current when the loop closes again; its output is dropped.) The rotors
    // turn through the whole chunk first; what follows from their angles
    // alone then runs over the chunk in the compiler's vectors. The
    // enclosure trails the voices by kLag frames in one loop, so that their
    // recursions, each bound by its own latency, overlap.
    template <typename Input>
    ZEL_VECTOR_CLONES void RunOpenLoop(Input&& input, STrack& track, SMix& mix, int n)
    {
        for (int j = 0; j < n; ++j)
            TurnRotors(track, j);
        for (int j = 0; j < n; ++j)
            FollowHorn(track, j, j);
        CResonantLowpass loop = roomFilters.Lane(kFeedbackLane);
        // Run on 0 the filter settles, within about 700 frames, on a state
        // that a step leaves exactly as it is; from then on it gives the
        // same value every frame.
        CResonantLowpass probe = loop;
        probe.Process(0.0f);
        const bool settled = probe.buf0 == loop.buf0 && probe.buf1 == loop.buf1 && feedbackState == loop.buf1;
        SVoicedChunk voiced;
        const auto voice = [&](int j) {
            const float in = input(j) + feedbackState;
            if (!settled)
                feedbackState = loop.Process(0.0f);
            mix.in[j] = in;
            voiced.Set(j, Voice(in, track, j));
        };
        const auto enclose = [&](int j) {
            Blow(track, mix, j);
            Surround(voiced.At(j), track, mix, j);
        };
        constexpr int kLag = 8; // measured: 4 to 16 do alike
        const int lead = n < kLag ? n : kLag;
        for (int j = 0; j < lead; ++j)
            voice(j);
        for (int j = lead; j < n; ++j)
        {
            voice(j);
            enclose(j - kLag);
        }
        for (int j = n - lead; j < n; ++j)
            enclose(j);
    }

    // With the loop closed, the rotors' work hides under its latency.
    template <typename Input>
    void RunClosedLoop(Input&& input, STrack& track, SMix& mix, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            const float x = input(j);
            ClosedLoopFrame(x, track, mix, j);
        }
    }

    // Kept out of the caller's loop: inlined there beside the drive, the
    // compiler's schedule of the busy chain came out 10 % slower.
    ZEL_VECTOR_CLONES __attribute__((noinline)) void ClosedLoopFrame(float x, STrack& track, SMix& mix, int j)
    {
        TurnRotors(track, j);
        FollowHorn(track, j, 0);
        Blow(track, mix, j);
        const float in = x + feedbackState;
        mix.in[j] = in;
        feedbackState = Surround(Voice(in, track, j), track, mix, j);
    }

    void TurnRotors(STrack& track, int j)
    {
        hornRotor.AdvanceRotor();
        bassRotor.AdvanceRotor();
        track.hornAngle[j] = hornPhase.phase;
        track.bassAngle[j] = bassPhase.phase;
        track.hornSpeed[j] = hornRotor.currentSpeed;
        track.click[j] = clickPlayer.Next() * clickLevel;
    }

    // Everything that follows from the rotor angles alone, for frame j,
    // which is `ahead` frames ahead of the horn line's write position.
    void FollowHorn(STrack& track, int j, int ahead) const
    {
        const SFacing face = FacingAt(track.hornAngle[j]);
        track.facingA[j] = face.A;
        track.facingM[j] = face.M;
        // The slot frame j writes; a chunk is shorter than the horn line
        // (checked in the constructor).
        const int w = hornWritePosition + ahead < N1 ? hornWritePosition + ahead : hornWritePosition + ahead - N1;
        const std::array<float, 4> offsets = HornOffsets(face);
        for (int t = 0; t < 4; ++t)
            track.horn[t][j] = HornTap(offsets[static_cast<size_t>(t)], w);
        track.midGain[j] = face.M * face.M + midLevel;
        track.allpassCoefficient[j] = 1.0f - 0.045f * face.M;
        // The fifth power narrows the level peak to the moment the horn
        // faces the microphone.
        track.gainA[j] = static_cast<double>(hornLevel) + static_cast<double>(hornDepth) * Fifth(face.A);
        track.gainB[j] = static_cast<double>(hornLevel) + static_cast<double>(hornDepth) * Fifth(face.B);
        const float Bd = BassCombDepth(track.bassAngle[j]);
        track.combDepth[j] = Bd;
        track.bassOffset[j] = BassOffset(Bd);
    }

    void Blow(const STrack& track, SMix& mix, int j)
    {
        mix.windA[j] = mix.windB[j] = 0.0f;
        if (windLevel > 0.0f)
            Wind(track.hornSpeed[j], track.facingA[j], track.facingM[j], mix.windA[j], mix.windB[j]);
    }

    // The input through the crossovers into the drum and its comb line and
    // into the horn, its line and the mid reflections.
    SVoiced Voice(float in, const STrack& track, int j)
    {
        // Horn and drum crossovers side by side.
        const Float4 split = crossovers.Process(Float4{hornBalance * in, in, 0.0f, 0.0f});
        const float xb = (in - split[kBassLane]) * bassBalance;
        bassLine.Write(xb);
        const float delayed = bassLine.Read(track.bassOffset[j]);
        // Horn EQ, the drum's direct sound and its comb side by side.
        const Float4 shaped = voiceFilters.Process(Float4{split[kHornLane], xb, xb - delayed, 0.0f});

        const float H = shaped[kHornEqLane];
        const float X = H + 0.55f * hornLine[static_cast<size_t>(hornWritePosition + K - 1)];

        float taps[4];
        for (int t = 0; t < 4; ++t)
            taps[t] = ReadHornLine(track.horn[t][j]);

        // The mid reflections reach microphone B through an all-pass, so the
        // two sides hear them with different phase.
        const float M = (taps[0] + taps[1] + X) * track.midGain[j];
        const float c = track.allpassCoefficient[j];
        const float AP = midAllpassState - c * M;
        midAllpassState = M + c * AP;

        StoreHornLine(X);
        return {M, AP, taps[2] + X, taps[3] + X, shaped[kDirectLane], shaped[kCombLane]};
    }

    // What follows a frame's voices: the speaker sums and the enclosure;
    // gives the loop filter's output.
    float Surround(const SVoiced& voiced, const STrack& track, SMix& mix, int j)
    {
        const SSpeakers speakers = Speakers(voiced, track, j);
        mix.SetSpeakers(j, speakers);
        return Enclose(speakers, mix, j);
    }

    // No state: the horn's level at each microphone and the drum's mix.
    SSpeakers Speakers(const SVoiced& v, const STrack& track, int j) const
    {
        const float hornA = static_cast<float>(track.gainA[j] * static_cast<double>(v.tapA) + static_cast<double>(v.M));
        const float hornB = static_cast<float>(track.gainB[j] * static_cast<double>(v.tapB) + static_cast<double>(v.AP));
        const float direct = v.direct * (bassPort + bassLevel);
        const float comb = v.comb * track.combDepth[j] * 3.0f;
        const float bass = direct + comb;
        return {hornA, hornB, bass, bass + hornA + hornB};
    }

    // The room and the cabinet resonances; gives the loop filter's output,
    // which the next frame's input carries while the loop is closed. The loop closes one frame later
    // and takes S before the dry leak, the cabinet and the clicks, so none
    // of them feeds back. The room and the loop filter side by side.
    float Enclose(const SSpeakers& s, SMix& mix, int j)
    {
        const Float4 roomAndLoop = roomFilters.Process(Float4{s.S + s.bass, feedbackGain * s.S, 0.0f, 0.0f});
        mix.room[j] = roomAndLoop[kAmbienceLane];
        const Float4 cabinet = cabinetFilters.Process(Float4{s.S, s.S, s.S, s.S});
        mix.cabinet[j] = ((cabinet[0] + cabinet[1]) + cabinet[2]) + cabinet[3];
        return roomAndLoop[kFeedbackLane];
    }

    // The dry leak, the cabinet and the clicks join both horn signals; the
    // room through its diffusers; then both microphones summed.
    void Mix(const STrack& track, SMix& mix, float* left, float* right, int n)
    {
        for (CDiffuser& d : ambienceDiffusers)
            d.Process(mix.room, n);
        for (int j = 0; j < n; ++j)
        {
            const float dryTerm = mix.in[j] * dryLeak;
            const float cabinetTerm = cabinetLevel * mix.cabinet[j];
            const float P = mix.bass[j] + ((dryTerm + cabinetTerm) + track.click[j]);
            const float ambienceTerm = ambienceLevel * mix.room[j];
            const float A = ((mix.hornA[j] + P) + ambienceTerm) + mix.windA[j];
            const float B = ((P + mix.hornB[j]) + ambienceTerm) + mix.windB[j];
            // A signal common to both microphones comes out at 1.5 times its level.
            const float mid = (B + A) * 0.75f;
            const float side = A - B;
            left[j] = side + mid;
            right[j] = mid - side;
        }
    }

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
    void Wind(float hornSpeed, float FA, float FM, float& windA, float& windB)
    {
        const float s = (hornSpeed - hornSlow) * hornRangeInverse;
        double x = noiseState;
        x = x * x;
        x = x - std::trunc(x);
        const double n = 2.0 * (x - 0.5);
        noiseState = x + 19.0;
        const float w = windLevel * ((windFilter.Process(static_cast<float>(n)) * s) * s);
        const float w2 = (FM + 0.5f) * w;
        windA = FA * w2;
        windB = w2 - windA;
    }

    void RecomputeSteps();
};
} // namespace CZelRotaryFx
