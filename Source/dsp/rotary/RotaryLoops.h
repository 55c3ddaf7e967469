#pragma once

// The two schedules that run CRotary's frame steps over a chunk; included by
// Rotary.h. Both give the same bits. The frame loop carries one long
// recursion: the tube feedback, which runs from the input through both
// crossovers, the voice filters and the horn into its loop filter and back
// into the next frame's input. It bounds the loop's speed, so each schedule
// arranges the remaining work around it.

namespace CZelRotaryFx
{
// Tube Feedback 0: the loop filter only ever sees 0 x the speaker sum, so
// the loop is open, and a copy of the filter run on 0 gives the same values
// without waiting for the sum. (Enclose still runs the filter itself, so its
// state is current when the loop closes again; its output is dropped.) That
// frees the schedule: the rotors turn through the whole chunk first; what
// follows from their angles alone then runs over the chunk in the compiler's
// vectors; and the enclosure trails the voices by kLag frames in one loop,
// so that their recursions, each bound by its own latency, overlap.
template <typename Input>
ZEL_VECTOR_CLONES inline void CRotary::RunOpenLoop(Input&& input, STrack& track, SMix& mix, int n)
{
    for (int j = 0; j < n; ++j)
        TurnRotors(track, j);
    for (int j = 0; j < n; ++j)
        FollowHorn(track, j, j);
    CResonantLowpass loop = enclosure.roomFilters.Lane(kFeedbackLane);
    // Run on 0 the filter settles, within about 700 frames, on a state
    // that a step leaves exactly as it is; from then on it gives the
    // same value every frame.
    CResonantLowpass probe = loop;
    probe.Process(0.0f);
    const bool settled = probe.buf0 == loop.buf0 && probe.buf1 == loop.buf1 && enclosure.feedbackState == loop.buf1;
    SVoicedChunk voiced;
    const auto voice = [&](int j) {
        const float in = input(j) + enclosure.feedbackState;
        if (!settled)
            enclosure.feedbackState = loop.Process(0.0f);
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

// Tube Feedback above 0: each frame waits for the last one's speaker sum,
// so the frame runs whole, and the rotors' work, which does not wait for
// anything, hides under the loop's latency.
template <typename Input>
inline void CRotary::RunClosedLoop(Input&& input, STrack& track, SMix& mix, int n)
{
    for (int j = 0; j < n; ++j)
    {
        ClosedLoopFrame(input(j), track, mix, j);
    }
}

// Kept out of the caller's loop: inlined there beside the drive, the
// compiler's schedule of the busy chain came out 10 % slower.
// Kept out of line (noinline, declared in Rotary.h).
ZEL_VECTOR_CLONES void CRotary::ClosedLoopFrame(float frameInput, STrack& track, SMix& mix, int j)
{
    TurnRotors(track, j);
    FollowHorn(track, j, 0);
    Blow(track, mix, j);
    const float in = frameInput + enclosure.feedbackState;
    mix.in[j] = in;
    enclosure.feedbackState = Surround(Voice(in, track, j), track, mix, j);
}
} // namespace CZelRotaryFx
