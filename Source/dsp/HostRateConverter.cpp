#include "HostRateConverter.h"

#include <algorithm>
#include <cmath>

namespace
{
// The longest piece, in host frames; the scratch buffers hold one.
constexpr int kMaxPieceFrames = 2048;
// Host rates outside this range are not converted at all.
constexpr double kLowestRate = 1000.0;
constexpr double kHighestRate = 1536000.0;

int HalfBandStagesFor(int64_t hostRate, int64_t workingRate)
{
    if (hostRate % workingRate != 0)
        return 0;
    switch (hostRate / workingRate)
    {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
    }
}
} // namespace

void HostRateConverter::Prepare(double rate, float workingRate)
{
    hostRate = 0;
    latency = 0;
    pieceFrames = kMaxPieceFrames;
    numPending = 0;
    decimators.clear();
    interpolators.clear();
    if (!(rate >= kLowestRate && rate <= kHighestRate))
        return;
    const int64_t h = std::llround(rate);
    const int64_t w = static_cast<int64_t>(workingRate);
    if (h == w)
        return;
    hostRate = h;

    if (const int stages = HalfBandStagesFor(h, w); stages > 0)
    {
        const int ratio = 1 << stages;
        pieceFrames = std::min(kMaxPieceFrames, (kMaxWorkingFrames - 1) * ratio);
        decimators.resize(static_cast<size_t>(stages));
        interpolators.resize(static_cast<size_t>(stages));
        for (int s = 0; s < stages; ++s)
        {
            // Stage s runs between 2^s and 2^(s+1) times the working rate;
            // its filter delays by 2k - 1 frames of the faster side, both
            // ways, each worth ratio / 2^(s+1) host frames.
            const HalfBandTaps& taps = kHalfBandStages[s];
            decimators[static_cast<size_t>(s)].Prepare(taps, (pieceFrames >> (stages - 1 - s)) + 1);
            interpolators[static_cast<size_t>(s)].Prepare(taps, kMaxWorkingFrames << s);
            latency += 2 * (2 * taps.k - 1) * (ratio >> (s + 1));
        }
    }
    else
    {
        // Working frame j reads the host input `reach` host frames back from
        // its own time, so it is complete as soon as the host frame at that
        // time arrives; host frame k reads the working output far enough back
        // for every frame it needs to be complete by then. The whole delay,
        // a whole number of host frames, stays within 1 ms at host rates
        // from 44.1 kHz up and 2 ms below: the longest kernel that fits.
        const int64_t budget = h >= 44100 ? h / 1000 : h / 500;
        const SincKernel* kernel = nullptr;
        int64_t toWorkingDelay = 0;
        for (const SincKernel& candidate : kSincKernels)
        {
            kernel = &candidate;
            toWorkingDelay = SincResampler::Reach(h, w, candidate);
            const int64_t workingReach = SincResampler::Reach(w, h, candidate);
            latency = static_cast<int>(toWorkingDelay + (workingReach * h + w - 1) / w);
            if (latency <= budget)
                break;
        }
        pieceFrames = static_cast<int>(std::clamp<int64_t>((kMaxWorkingFrames - 2) * h / w, 1, kMaxPieceFrames));
        toWorking.Prepare(h, w, toWorkingDelay * w, *kernel, pieceFrames);
        toHost.Prepare(w, h, (latency - toWorkingDelay) * w, *kernel, kMaxWorkingFrames);
    }

    for (auto& s : scratch)
        s.assign(kMaxPieceFrames + 16, 0.0f);
    for (auto& p : pending)
        p.assign(static_cast<size_t>(pieceFrames + 64), 0.0f);
}

void HostRateConverter::Reset()
{
    for (auto& d : decimators)
        d.Reset();
    for (auto& i : interpolators)
        i.Reset();
    if (hostRate != 0 && decimators.empty())
    {
        toWorking.Reset();
        toHost.Reset();
    }
    for (auto& p : pending)
        std::fill(p.begin(), p.end(), 0.0f);
    numPending = 0;
}

int HostRateConverter::Down(const float* left, const float* right, int n, float* workLeft, float* workRight)
{
    float* in[2] = {scratch[0].data(), scratch[1].data()};
    for (int i = 0; i < n; ++i)
    {
        in[0][i] = std::isfinite(left[i]) ? left[i] : 0.0f;
        in[1][i] = std::isfinite(right[i]) ? right[i] : 0.0f;
    }
    if (decimators.empty())
        return toWorking.Push(in[0], in[1], n, workLeft, workRight, kMaxWorkingFrames);

    // From the host rate down, stage by stage, between the two scratch pairs.
    int count = n;
    int pair = 0;
    for (int s = static_cast<int>(decimators.size()) - 1; s >= 0; --s)
    {
        float* outLeft = s == 0 ? workLeft : scratch[2 - pair].data();
        float* outRight = s == 0 ? workRight : scratch[3 - pair].data();
        count = decimators[static_cast<size_t>(s)].Push(scratch[pair].data(), scratch[pair + 1].data(), count, outLeft,
                                                        outRight);
        pair = 2 - pair;
    }
    return count;
}

void HostRateConverter::Up(const float* workLeft, const float* workRight, int m, float* left, float* right, int n)
{
    float* end[2] = {pending[0].data() + numPending, pending[1].data() + numPending};
    if (interpolators.empty())
    {
        numPending +=
            toHost.Push(workLeft, workRight, m, end[0], end[1], static_cast<int>(pending[0].size()) - numPending);
    }
    else
    {
        const float* inLeft = workLeft;
        const float* inRight = workRight;
        int count = m;
        int pair = 0;
        const size_t last = interpolators.size() - 1;
        for (size_t s = 0; s <= last; ++s)
        {
            float* outLeft = s == last ? end[0] : scratch[pair].data();
            float* outRight = s == last ? end[1] : scratch[pair + 1].data();
            interpolators[s].Push(inLeft, inRight, count, outLeft, outRight);
            count *= 2;
            inLeft = outLeft;
            inRight = outRight;
            pair = 2 - pair;
        }
        numPending += count;
    }

    // The latency is chosen so that the piece's frames are always there;
    // should one ever be missing it comes out silent rather than stale.
    const int take = std::min(n, numPending);
    if (left != nullptr)
    {
        std::copy_n(pending[0].data(), take, left);
        std::copy_n(pending[1].data(), take, right);
        std::fill(left + take, left + n, 0.0f);
        std::fill(right + take, right + n, 0.0f);
    }
    for (auto& p : pending)
        std::copy(p.begin() + take, p.begin() + numPending, p.begin());
    numPending -= take;
}
