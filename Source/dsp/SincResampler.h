#pragma once

#include "ResamplerTaps.h"

#include <cstdint>
#include <vector>

// Converts a stereo stream between two rates in any ratio with a windowed
// sinc. Output frame j is the input read at position (j * inRate - delay) /
// outRate (counted in input frames, kept as an exact fraction), through a
// kernel cut at the lower rate's Nyquist frequency.
class SincResampler
{
public:
    // Input frames on either side of a read position that the kernel reaches.
    static int Reach(int64_t inRate, int64_t outRate, const SincKernel& kernel);

    // Builds the coefficient bank and starts from silence. Allocates.
    void Prepare(int64_t inRate, int64_t outRate, int64_t delay, const SincKernel& kernel, int maxInput);
    // Starts from silence again, at the delay Prepare was given.
    void Reset();
    // Appends n frames and writes every output frame they complete, at most
    // maxOut; returns how many.
    int Push(const float* left, const float* right, int n, float* outLeft, float* outRight, int maxOut);

private:
    int reach = 0;
    // Taps per output: 2 * reach, rounded up to whole vectors; the extra
    // ones are zero and sit at the oldest end.
    int taps = 0;
    // Coefficients for read positions whose fraction is q / numPhases, one
    // row of `taps` each for q = 0 .. numPhases. With few distinct fractions
    // (any ratio of common rates) every read lands on a row; otherwise two
    // neighbouring rows are blended.
    int numPhases = 0;
    std::vector<float> bank;
    std::vector<float> coefficients;
    // Input frames from absolute index `base` on, `count` of them.
    std::vector<float> history[2];
    int64_t base = 0;
    int count = 0;
    // Read position of the next output: whole + fraction / steps, where
    // steps is outRate over the rates' greatest common divisor. Each output
    // moves it on by stepWhole + stepFraction / steps: no division per frame.
    int64_t steps = 1;
    int64_t stepWhole = 0;
    int64_t stepFraction = 0;
    int64_t whole = 0;
    int64_t fraction = 0;
    // The read position of the first output.
    int64_t startWhole = 0;
    int64_t startFraction = 0;
};
