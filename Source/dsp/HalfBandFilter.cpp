#include "HalfBandFilter.h"

#include "Lanes.h"

#include <algorithm>

namespace
{
// Outputs are worked out sixteen at a time, in four vectors: four sums
// independent of each other keep the processor's adders busy. Reads run up to
// a batch past the last valid frame; those lanes are thrown away.
constexpr int kBatch = 16;

// For the sixteen frames from x on: the sum over i < k of
// taps[i] * (x[-i] + x[-(2k - 1) + i]), the symmetric half-band taps folded.
// Each lane sums in the same order, so every output has the same bits
// whatever the block sizes.
void FoldedSums(const float* taps, int k, const float* x, Float4 (&sum)[4])
{
    for (Float4& s : sum)
        s = Float4{};
    for (int i = 0; i < k; ++i)
        for (int v = 0; v < 4; ++v)
            sum[v] = sum[v] + taps[i] * (Load4(x + 4 * v - i) + Load4(x + 4 * v - (2 * k - 1) + i));
}
} // namespace

void HalfBandDecimator::Prepare(const HalfBandTaps& taps, int maxInput)
{
    side = taps.side;
    k = taps.k;
    const size_t size = static_cast<size_t>(2 * k - 1 + maxInput / 2 + 1 + kBatch);
    for (Channel& c : channel)
    {
        c.even.resize(size);
        c.odd.resize(size);
    }
    Reset();
}

void HalfBandDecimator::Reset()
{
    // Kept from push to push: the 2k - 1 newest even frames and the odd ones
    // beside them.
    numEven = numOdd = 2 * k - 1;
    for (Channel& c : channel)
    {
        std::fill(c.even.begin(), c.even.end(), 0.0f);
        std::fill(c.odd.begin(), c.odd.end(), 0.0f);
    }
}

// Outputs first .. first + count - 1.
void HalfBandDecimator::Filter(const Channel& c, int first, int count, float* out) const
{
    for (int j = first; j < first + count; j += kBatch)
    {
        Float4 sum[4];
        FoldedSums(side, k, &c.even[static_cast<size_t>(j)], sum);
        float lanes[kBatch];
        for (int v = 0; v < 4; ++v)
            Store4(lanes + 4 * v, sum[v] + 0.5f * Load4(&c.odd[static_cast<size_t>(j + 4 * v - k)]));
        std::copy_n(lanes, std::min(kBatch, first + count - j), out + (j - first));
    }
}

int HalfBandDecimator::Push(const float* left, const float* right, int n, float* outLeft, float* outRight)
{
    const int first = numEven;
    // Frames alternate even, odd, even ... across pushes; this push starts
    // with an even one when both lists are equally long.
    const int start = numEven == numOdd ? 0 : 1;
    const float* in[2] = {left, right};
    for (int ch = 0; ch < 2; ++ch)
    {
        float* even = channel[ch].even.data() + numEven;
        float* odd = channel[ch].odd.data() + numOdd;
        for (int i = start; i < n; i += 2)
            *even++ = in[ch][i];
        for (int i = 1 - start; i < n; i += 2)
            *odd++ = in[ch][i];
    }
    numEven += (n - start + 1) / 2;
    numOdd += (n - (1 - start) + 1) / 2;
    const int produced = numEven - first;
    Filter(channel[0], first, produced, outLeft);
    Filter(channel[1], first, produced, outRight);

    // The next output reads back to even frame numEven - 2k + 1 and odd
    // frame numEven - k; both lists move down by the same amount.
    const int drop = numEven - (2 * k - 1);
    for (Channel& c : channel)
    {
        std::copy(c.even.begin() + drop, c.even.begin() + numEven, c.even.begin());
        std::copy(c.odd.begin() + drop, c.odd.begin() + numOdd, c.odd.begin());
    }
    numEven -= drop;
    numOdd -= drop;
    return produced;
}

void HalfBandInterpolator::Prepare(const HalfBandTaps& taps, int maxInput)
{
    k = taps.k;
    // Twice the gain: every second frame going in is a zero.
    doubledSide.assign(taps.side, taps.side + k);
    for (float& h : doubledSide)
        h *= 2.0f;
    for (auto& h : history)
        h.resize(static_cast<size_t>(2 * k - 1 + maxInput + kBatch));
    Reset();
}

void HalfBandInterpolator::Reset()
{
    numInput = 2 * k - 1;
    for (auto& h : history)
        std::fill(h.begin(), h.end(), 0.0f);
}

// Output pairs for inputs first .. first + count - 1: the even output of
// input j is the filtered sum up to it, the odd one meets only the centre
// tap, which makes it input j - k + 1 itself.
void HalfBandInterpolator::Filter(const float* h, int first, int count, float* out) const
{
    for (int j = first; j < first + count; j += kBatch)
    {
        Float4 even[4];
        FoldedSums(doubledSide.data(), k, h + j, even);
        float pairs[2 * kBatch];
        for (int v = 0; v < 4; ++v)
        {
            const Float4 odd = Load4(h + j + 4 * v - k + 1);
            Store4(pairs + 8 * v, __builtin_shufflevector(even[v], odd, 0, 4, 1, 5));
            Store4(pairs + 8 * v + 4, __builtin_shufflevector(even[v], odd, 2, 6, 3, 7));
        }
        std::copy_n(pairs, 2 * std::min(kBatch, first + count - j), out + 2 * (j - first));
    }
}

void HalfBandInterpolator::Push(const float* left, const float* right, int n, float* outLeft, float* outRight)
{
    const float* in[2] = {left, right};
    float* out[2] = {outLeft, outRight};
    for (int ch = 0; ch < 2; ++ch)
    {
        float* h = history[ch].data();
        std::copy_n(in[ch], n, h + numInput);
        Filter(h, numInput, n, out[ch]);
        // Keep the 2k - 1 newest inputs for the next push.
        std::copy(h + n, h + numInput + n, h);
    }
}
