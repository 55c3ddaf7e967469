#pragma once

#include "ResamplerTaps.h"

#include <vector>

// Halves a stereo stream's rate through a linear-phase half-band low-pass.
// Output j is filtered up to input frame 2j, so it is written as soon as
// that frame arrives; the delay is 2k - 1 input frames.
class HalfBandDecimator
{
public:
    // Allocates for pushes of up to maxInput frames and starts from silence.
    void Prepare(const HalfBandTaps& taps, int maxInput);
    // Starts from silence again.
    void Reset();
    // Appends n frames; returns how many output frames were written.
    int Push(const float* left, const float* right, int n, float* outLeft, float* outRight);

private:
    // The input split into its even and odd frames: only the even ones meet
    // the filter's non-zero side taps, the odd ones only its centre tap.
    struct Channel
    {
        std::vector<float> even, odd;
    };
    void Filter(const Channel& c, int first, int count, float* out) const;

    const float* side = nullptr;
    int k = 0;
    Channel channel[2];
    int numEven = 0;
    int numOdd = 0;
};

// Doubles a stereo stream's rate: zeros between the frames and the same
// half-band low-pass (at twice its gain). Every input frame gives two output
// frames at once; the delay is 2k - 1 output frames.
class HalfBandInterpolator
{
public:
    void Prepare(const HalfBandTaps& taps, int maxInput);
    void Reset();
    // Appends n frames and writes 2n output frames.
    void Push(const float* left, const float* right, int n, float* outLeft, float* outRight);

private:
    void Filter(const float* history, int first, int count, float* out) const;

    std::vector<float> doubledSide;
    int k = 0;
    std::vector<float> history[2];
    int numInput = 0;
};
