#pragma once

// Filter taps of the host-rate converters, designed at build time by
// tools/resampler-taps (the source file defining these is generated into the
// build tree).

// A half-band low-pass of 4 * k - 1 taps: the centre tap is 1/2, every second
// tap beside it is zero, and the others are symmetric about the centre:
// `side` holds the k before it, taps 0, 2, ... 2k - 2.
struct HalfBandTaps
{
    int k;
    const float* side;
};

// [0] runs between the working rate and twice it, [1] between twice and four
// times, [2] between four and eight times.
constexpr int kNumHalfBandStages = 3;
extern const HalfBandTaps kHalfBandStages[kNumHalfBandStages];

// A windowed-sinc low-pass kernel over |u| < halfWidth, u counted in samples
// of the lower of two rates, tabulated at `phases` points per sample:
// values[i] is the kernel at u = i / phases - halfWidth, for i in
// 0 .. 2 * halfWidth * phases (both ends are 0).
struct SincKernel
{
    int halfWidth;
    int phases;
    const float* values;
};

// Longest first.
constexpr int kNumSincKernels = 4;
extern const SincKernel kSincKernels[kNumSincKernels];
