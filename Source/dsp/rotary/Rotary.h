#pragma once

#include "../Chunk.h"
#include "../Lanes.h"
#include "../ResonantLowpass.h"
#include "ClickPlayer.h"
#include "Diffuser.h"
#include "HighpassCascade.h"
#include "HornLine.h"
#include "Phasor.h"
#include "Rotor.h"
#include "RotorLaws.h"
#include "SampleDelay.h"
#include "Wind.h"

#include <array>
#include <cmath>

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
            if (enclosure.feedbackGain == 0.0f)
                RunOpenLoop(chunkInput, track, mix, chunk);
            else
                RunClosedLoop(chunkInput, track, mix, chunk);
            Mix(track, mix, left + done, right + done, chunk);
        }
    }

    // Forgets every signal memory, the feedback loop included; used to
    // recover after a non-finite value got into the model.
    void Reset();

    // Clears the signal memories when BYPASS is switched on. The rotors, the
    // crossovers, the mid all-pass, the feedback, the click and the noise
    // generator carry on.
    void ResetForBypass();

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
    // (integers of the stage range; others are left alone).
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
    float GetHornPhase() const { return hornPhase.Phase(); }
    float GetBassPhase() const { return bassPhase.Phase(); }

    // The geometry: what follows from the rotor angles alone.

    // How squarely a rotor at `angle` points at a spot at angle `toward`:
    // 1 facing it, falling linearly to 0 facing away.
    static float Facing(float angle, float toward)
    {
        float difference = angle - toward;
        difference = difference + (difference < 0.0f ? 1.0f : 0.0f);
        return std::fabs(2.0f * difference - 1.0f);
    }

    // The horn's facing toward microphone A, microphone B (raised by 0.15)
    // and the mid-reflection point.
    struct SFacing
    {
        float micA, micB, mid;
    };
    SFacing FacingAt(float hornAngle) const
    {
        return {Facing(hornAngle, 0.0f), Facing(hornAngle, horn.micAngle) + 0.15f, Facing(hornAngle, horn.midAngle)};
    }

    // The four reads of the horn line; the mid reflections reach both
    // microphones, the taps one each.
    enum HornRead
    {
        kMidReflection1,
        kMidReflection2,
        kMicATap,
        kMicBTap,
        kHornReads
    };

    // Offsets into the horn line of its four reads. They follow the horn's
    // angle, which gives the Doppler movement. Always within 0.01 x N1 .. N1.
    std::array<float, kHornReads> HornOffsets(SFacing face) const
    {
        const float length = static_cast<float>(horn.line.Length());
        const auto at = [length](float facing, float depth, float base) {
            return length - (facing * depth + base) * length;
        };
        return {at(face.mid, 0.26f, 0.12f), at(face.mid, -0.42f, 0.99f), at(face.micA, horn.dopplerDepth, 0.0f),
                at(face.micB, horn.dopplerDepth, 0.0f)};
    }

    // The drum's comb depth, changing sign with its angle.
    float BassCombDepth(float bassAngle) const { return (std::fabs(2.0f * bassAngle - 1.0f) - 0.5f) * drum.bassDepth; }
    // Within 0.15 x N3 .. 0.85 x N3.
    float BassOffset(float combDepth) const { return static_cast<float>(drum.bassLine.Length()) * (combDepth + 0.5f); }

    // The wind's speed factor for a horn turning at `hornSpeed`: 0 at the slow
    // speed, 1 at the fast speed as of the last speed change.
    float WindSpeedFactor(float hornSpeed) const { return (hornSpeed - hornSlow) * hornRangeInverse; }

    // The model's state, in parts. Only the model changes it; tests and
    // tools read it through the probes below.

    // Filters that run side by side share a vector, one lane each.
    enum CrossoverLane
    {
        kHornLane = 0,
        kBassLane = 1
    };
    enum VoiceLane
    {
        kHornEqLane = 0,
        kDirectLane = 1,
        kCombLane = 2
    };
    enum RoomLane
    {
        kAmbienceLane = 0,
        kFeedbackLane = 1
    };

    // What the motion handlers and SetSpeed have set.
    struct SMotionSettings
    {
        int speedState;
        float hornSlow, hornFast, hornUp, hornDown;
        float bassSlow, bassFast, bassUp, bassDown;
        float hornRangeInverse;
    };

    // The crossovers that split the input between horn and drum, and the
    // filters that shape each voice.
    struct SVoices
    {
        SVoices(float sampleRate, float rateScale);
        float hornBalance = 0.4f, bassBalance = 0.4f;
        CHighpassCascade crossovers;    // CrossoverLane
        CResonantLowpass4 voiceFilters; // VoiceLane
    };

    // The horn: its Doppler line, the microphones it turns past, and the
    // mid reflections.
    struct SHorn
    {
        explicit SHorn(float sampleRate);
        CHornLine line;
        // K, where the horn's own comb reads the line.
        int combOffset;
        float hornLevel = 1.75f, hornDepth = 1.1f;
        float micAngle = 0.15389305f, midAngle = 0.9230535f;
        float midLevel = 1.25f;
        float dopplerDepth = 0.582f;
        float midAllpassState = 0.0f;
    };

    // The drum and its moving comb; the line is N3 frames long.
    struct SDrum
    {
        explicit SDrum(float sampleRate);
        CSampleDelay bassLine;
        float bassLevel = 1.0f, bassDepth = 0.5f;
        float bassPort = 0.25f;
    };

    // The cabinet, the room, the leakage past the rotors and the tube
    // feedback loop.
    struct SEnclosure
    {
        SEnclosure(float sampleRate, float rateScale);
        float ambienceLevel = 0.015f;
        float cabinetLevel = 0.075f;
        float dryLeak = 0.0f;
        float feedbackGain = 0.0f;
        float feedbackState = 0.0f;
        CResonantLowpass4 cabinetFilters;
        CResonantLowpass4 roomFilters; // RoomLane
        CDiffuser ambienceDiffusers[4];
    };

    // The relay click and the wind.
    struct SNoises
    {
        SNoises(float sampleRate, float rateScale);
        float clickLevel = 0.0f;
        CClickPlayer clickPlayer;
        CWind wind;
    };

    // Read-only probes.
    SMotionSettings MotionSettings() const
    {
        return {speedState, hornSlow, hornFast, hornUp,   hornDown,
                bassSlow,   bassFast, bassUp,   bassDown, hornRangeInverse};
    }
    const CRotor& HornRotor() const { return hornRotor; }
    const CRotor& BassRotor() const { return bassRotor; }
    float RateScale() const { return rateScale; }
    const SVoices& Voices() const { return voices; }
    const SHorn& Horn() const { return horn; }
    const SDrum& Drum() const { return drum; }
    const SEnclosure& Enclosure() const { return enclosure; }
    const SNoises& Noises() const { return noises; }

private:
    // Motion: what the handlers set, and the rotors that follow it.
    float sampleRate;
    int speedState = kSpeedNone;
    bool frontStop = true;
    // A new model turns at the nominal speeds, as the knobs' middles give them.
    float hornSlow = kHornSlowNominal, hornFast = kHornFastNominal;
    float hornUp = 1.0f, hornDown = 0.8f;
    float bassSlow = kBassSlowNominal, bassFast = kBassFastNominal;
    float bassUp = 5.0f, bassDown = 4.0f;
    // Refreshed only by a speed change; the wind level reads it.
    float hornRangeInverse = 0.0f;
    CPhasor hornPhase;
    CPhasor bassPhase;
    CRotor hornRotor;
    CRotor bassRotor;

    // Every filter is given as at 44100 Hz and scaled by this.
    float rateScale;
    SVoices voices;
    SHorn horn;
    SDrum drum;
    SEnclosure enclosure;
    SNoises noises;

    void RecomputeSteps();

    // The frame, in steps. The two schedules that run them over a
    // chunk are in RotaryLoops.h.

    // What the rotors and the click player give each frame of a chunk; none
    // of it depends on the audio.
    struct STrack
    {
        float hornAngle[kChunkFrames], bassAngle[kChunkFrames], hornSpeed[kChunkFrames];
        float facingA[kChunkFrames], facingMid[kChunkFrames];
        CHornLine::STap hornTaps[kHornReads][kChunkFrames];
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
        float mid, midAllpassed; // mid reflections, toward microphone A and through the all-pass toward B
        float tapA, tapB;        // the microphones' horn taps, the horn signal added
        float direct, comb;      // the drum's direct sound and its comb, filtered
    };

    // The horn as microphones A and B hear it, the drum, and their sum.
    struct SSpeakers
    {
        float hornA, hornB, bass, sum;
    };

    // Frame by frame, one per array: the SVoiced of a chunk.
    struct SVoicedChunk
    {
        float mid[kChunkFrames], midAllpassed[kChunkFrames], tapA[kChunkFrames], tapB[kChunkFrames];
        float direct[kChunkFrames], comb[kChunkFrames];

        void Set(int j, const SVoiced& voiced)
        {
            mid[j] = voiced.mid;
            midAllpassed[j] = voiced.midAllpassed;
            tapA[j] = voiced.tapA;
            tapB[j] = voiced.tapB;
            direct[j] = voiced.direct;
            comb[j] = voiced.comb;
        }
        SVoiced At(int j) const { return {mid[j], midAllpassed[j], tapA[j], tapB[j], direct[j], comb[j]}; }
    };

    // What a chunk's frames leave for the room and the final mix.
    struct SMix
    {
        float in[kChunkFrames];
        float hornA[kChunkFrames], hornB[kChunkFrames], bass[kChunkFrames];
        float room[kChunkFrames];
        float cabinet[kChunkFrames];
        float windA[kChunkFrames], windB[kChunkFrames];

        void SetSpeakers(int j, const SSpeakers& speakers)
        {
            hornA[j] = speakers.hornA;
            hornB[j] = speakers.hornB;
            bass[j] = speakers.bass;
        }
    };

    template <typename Input>
    ZEL_VECTOR_CLONES void RunOpenLoop(Input&& input, STrack& track, SMix& mix, int n);
    template <typename Input>
    void RunClosedLoop(Input&& input, STrack& track, SMix& mix, int n);
    // Declared inline here so that its definition may sit in a header.
    inline ZEL_VECTOR_CLONES __attribute__((noinline)) void ClosedLoopFrame(float frameInput, STrack& track, SMix& mix,
                                                                            int j);

    void TurnRotors(STrack& track, int j)
    {
        hornRotor.AdvanceRotor();
        bassRotor.AdvanceRotor();
        track.hornAngle[j] = hornPhase.Phase();
        track.bassAngle[j] = bassPhase.Phase();
        track.hornSpeed[j] = hornRotor.CurrentSpeed();
        track.click[j] = noises.clickPlayer.Next() * noises.clickLevel;
    }

    // Everything that follows from the rotor angles alone, for frame j,
    // which is `ahead` frames ahead of the horn line's write position.
    void FollowHorn(STrack& track, int j, int ahead) const
    {
        const SFacing face = FacingAt(track.hornAngle[j]);
        track.facingA[j] = face.micA;
        track.facingMid[j] = face.mid;
        // A chunk is shorter than the horn line (checked in the constructor).
        const int writeSlot = horn.line.SlotAhead(ahead);
        const std::array<float, kHornReads> offsets = HornOffsets(face);
        for (int read = 0; read < kHornReads; ++read)
            track.hornTaps[read][j] = CHornLine::Tap(offsets[static_cast<size_t>(read)], writeSlot);
        track.midGain[j] = face.mid * face.mid + horn.midLevel;
        track.allpassCoefficient[j] = 1.0f - 0.045f * face.mid;
        // The fifth power narrows the level peak to the moment the horn
        // faces the microphone.
        track.gainA[j] = static_cast<double>(horn.hornLevel) + static_cast<double>(horn.hornDepth) * Fifth(face.micA);
        track.gainB[j] = static_cast<double>(horn.hornLevel) + static_cast<double>(horn.hornDepth) * Fifth(face.micB);
        const float combDepth = BassCombDepth(track.bassAngle[j]);
        track.combDepth[j] = combDepth;
        track.bassOffset[j] = BassOffset(combDepth);
    }

    void Blow(const STrack& track, SMix& mix, int j)
    {
        mix.windA[j] = mix.windB[j] = 0.0f;
        if (noises.wind.IsBlowing())
            noises.wind.Blow(WindSpeedFactor(track.hornSpeed[j]), track.facingA[j], track.facingMid[j], mix.windA[j],
                             mix.windB[j]);
    }

    // The input through the crossovers into the drum and its comb line and
    // into the horn, its line and the mid reflections.
    SVoiced Voice(float in, const STrack& track, int j)
    {
        // Horn and drum crossovers side by side.
        const Float4 split = voices.crossovers.Process(Float4{voices.hornBalance * in, in, 0.0f, 0.0f});
        const float bassIn = (in - split[kBassLane]) * voices.bassBalance;
        drum.bassLine.Write(bassIn);
        const float delayed = drum.bassLine.Read(track.bassOffset[j]);
        // Horn EQ, the drum's direct sound and its comb side by side.
        const Float4 shaped = voices.voiceFilters.Process(Float4{split[kHornLane], bassIn, bassIn - delayed, 0.0f});

        // The horn signal, with its own comb.
        const float hornSignal = shaped[kHornEqLane] + 0.55f * horn.line.ReadWhole(horn.combOffset);

        float taps[kHornReads];
        for (int read = 0; read < kHornReads; ++read)
            taps[read] = horn.line.Read(track.hornTaps[read][j]);

        // The mid reflections reach microphone B through an all-pass, so the
        // two sides hear them with different phase.
        const float mid = (taps[kMidReflection1] + taps[kMidReflection2] + hornSignal) * track.midGain[j];
        const float coefficient = track.allpassCoefficient[j];
        const float midAllpassed = horn.midAllpassState - coefficient * mid;
        horn.midAllpassState = mid + coefficient * midAllpassed;

        horn.line.Write(hornSignal);
        return {mid,
                midAllpassed,
                taps[kMicATap] + hornSignal,
                taps[kMicBTap] + hornSignal,
                shaped[kDirectLane],
                shaped[kCombLane]};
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
    SSpeakers Speakers(const SVoiced& voiced, const STrack& track, int j) const
    {
        const float hornA =
            static_cast<float>(track.gainA[j] * static_cast<double>(voiced.tapA) + static_cast<double>(voiced.mid));
        const float hornB = static_cast<float>(track.gainB[j] * static_cast<double>(voiced.tapB)
                                               + static_cast<double>(voiced.midAllpassed));
        const float direct = voiced.direct * (drum.bassPort + drum.bassLevel);
        const float comb = voiced.comb * track.combDepth[j] * 3.0f;
        const float bass = direct + comb;
        return {hornA, hornB, bass, bass + hornA + hornB};
    }

    // The room and the cabinet resonances; gives the loop filter's output,
    // which the next frame's input carries while the loop is closed. The
    // loop takes the speaker sum before the dry leak, the cabinet and the
    // clicks, so none of them feeds back. The room and the loop filter side
    // by side.
    float Enclose(const SSpeakers& speakers, SMix& mix, int j)
    {
        const float sum = speakers.sum;
        const Float4 roomAndLoop =
            enclosure.roomFilters.Process(Float4{sum + speakers.bass, enclosure.feedbackGain * sum, 0.0f, 0.0f});
        mix.room[j] = roomAndLoop[kAmbienceLane];
        const Float4 cabinet = enclosure.cabinetFilters.Process(Float4{sum, sum, sum, sum});
        mix.cabinet[j] = ((cabinet[0] + cabinet[1]) + cabinet[2]) + cabinet[3];
        return roomAndLoop[kFeedbackLane];
    }

    // The dry leak, the cabinet and the clicks join both horn signals; the
    // room through its diffusers; then both microphones summed.
    void Mix(const STrack& track, SMix& mix, float* left, float* right, int n)
    {
        for (CDiffuser& diffuser : enclosure.ambienceDiffusers)
            diffuser.Process(mix.room, n);
        for (int j = 0; j < n; ++j)
        {
            const float dryTerm = mix.in[j] * enclosure.dryLeak;
            const float cabinetTerm = enclosure.cabinetLevel * mix.cabinet[j];
            const float common = mix.bass[j] + ((dryTerm + cabinetTerm) + track.click[j]);
            const float ambienceTerm = enclosure.ambienceLevel * mix.room[j];
            const float micA = ((mix.hornA[j] + common) + ambienceTerm) + mix.windA[j];
            const float micB = ((common + mix.hornB[j]) + ambienceTerm) + mix.windB[j];
            // A signal common to both microphones comes out at 1.5 times its level.
            const float mid = (micB + micA) * 0.75f;
            const float side = micA - micB;
            left[j] = side + mid;
            right[j] = mid - side;
        }
    }

    static double Fifth(float facing)
    {
        const double value = facing;
        const double squared = value * value;
        return squared * squared * value;
    }
};
} // namespace CZelRotaryFx

#include "RotaryLoops.h"
