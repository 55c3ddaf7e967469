#pragma once

#include "HalfBandFilter.h"
#include "SincResampler.h"

#include <cstdint>
#include <vector>

// Carries audio between the host's sample rate and the working rate the DSP
// core is built for, and back, with linear-phase filters: half-band stages
// when the host runs at 2, 4 or 8 times the working rate, a windowed-sinc
// resampler for any other ratio, nothing at all when the rates are equal.
// The round trip delays the audio by a whole number of host frames.
//
// The host's block is converted in pieces: Down turns a piece of host frames
// into working frames, the chain processes those, and Up turns them into
// exactly as many host frames as the piece had.
class HostRateConverter
{
public:
    // The most working frames one piece can give.
    static constexpr int kMaxWorkingFrames = 256;

    // Sets up the conversion and starts it from silence. Allocates: never on
    // the audio thread.
    void Prepare(double hostRate, float workingRate);
    // Starts the conversion from silence again, at the same rates.
    void Reset();

    bool IsIdentity() const { return hostRate == 0; }
    // The round trip's delay in host frames.
    int LatencyFrames() const { return latency; }
    // Host frames per piece.
    int PieceFrames() const { return pieceFrames; }

    // Up to PieceFrames() host frames in, the working frames they complete
    // out (at most kMaxWorkingFrames). A value that is not finite enters the
    // filters as 0, so that it cannot stay in their memory.
    int Down(const float* left, const float* right, int n, float* workLeft, float* workRight);
    // The processed working frames of the piece in, its n host frames out.
    // null outputs drop them (BYPASS) while the filters still move on.
    void Up(const float* workLeft, const float* workRight, int m, float* left, float* right, int n);

private:
    // 0 when no conversion is needed.
    int64_t hostRate = 0;
    int latency = 0;
    int pieceFrames = 0;
    // Half-band stages, nearest to the working rate first; or none and the
    // two resamplers.
    std::vector<HalfBandDecimator> decimators;
    std::vector<HalfBandInterpolator> interpolators;
    SincResampler toWorking, toHost;
    // Two stereo scratch buffers the stages hand their frames on in.
    std::vector<float> scratch[4];
    // Host frames Up has made beyond the last piece (the half-band stages
    // give them in runs, the resampler may run a frame ahead).
    std::vector<float> pending[2];
    int numPending = 0;
};
