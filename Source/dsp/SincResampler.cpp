#include "SincResampler.h"

#include "Lanes.h"

#include <algorithm>
#include <numeric>

namespace
{
// Above this many distinct read fractions the bank keeps this many rows and
// blends between them.
constexpr int64_t kMaxPhases = 256;

// The tabulated kernel at u (samples of the lower rate), 0 outside its reach.
double KernelAt(const SincKernel& kernel, double u)
{
    const double x = (u + kernel.halfWidth) * kernel.phases;
    const int last = 2 * kernel.halfWidth * kernel.phases;
    if (!(x > 0.0 && x < last))
        return 0.0;
    const int i = static_cast<int>(x);
    const double a = kernel.values[i], b = kernel.values[i + 1];
    return a + (x - i) * (b - a);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Both channels' sums of c[m] * x[m], in two halves of lanes each: four
// independent sums keep the processor's adders busy.
void Dot(const float* c, const float* left, const float* right, int taps, float& outLeft, float& outRight)
{
    Float4 l0{}, l1{}, r0{}, r1{};
    int m = 0;
    for (; m + 8 <= taps; m += 8)
    {
        const Float4 c0 = Load4(c + m), c1 = Load4(c + m + 4);
        l0 = l0 + c0 * Load4(left + m);
        l1 = l1 + c1 * Load4(left + m + 4);
        r0 = r0 + c0 * Load4(right + m);
        r1 = r1 + c1 * Load4(right + m + 4);
    }
    if (m < taps)
    {
        const Float4 c0 = Load4(c + m);
        l0 = l0 + c0 * Load4(left + m);
        r0 = r0 + c0 * Load4(right + m);
    }
    const Float4 l = l0 + l1, r = r0 + r1;
    outLeft = (l[0] + l[1]) + (l[2] + l[3]);
    outRight = (r[0] + r[1]) + (r[2] + r[3]);
}
} // namespace

int SincResampler::Reach(int64_t inRate, int64_t outRate, const SincKernel& kernel)
{
    // The kernel spans halfWidth frames of the lower rate, which is more
    // input frames when the input is the faster stream.
    const int64_t k = kernel.halfWidth;
    return static_cast<int>(inRate <= outRate ? k : (k * inRate + outRate - 1) / outRate);
}

void SincResampler::Prepare(int64_t in, int64_t out, int64_t delay, const SincKernel& kernel, int maxInput)
{
    reach = Reach(in, out, kernel);
    taps = (2 * reach + 3) / 4 * 4;
    const int64_t divisor = std::gcd(in, out);
    steps = out / divisor;
    stepWhole = in / out;
    stepFraction = in / divisor % steps;
    numPhases = static_cast<int>(std::min(steps, kMaxPhases));

    // Downwards the kernel is stretched over more input frames and scaled by
    // the ratio; each row is then normalised to a gain of exactly 1 at DC,
    // so that no read position is louder than another.
    const double scale = in <= out ? 1.0 : static_cast<double>(out) / static_cast<double>(in);
    bank.assign(static_cast<size_t>(numPhases + 1) * static_cast<size_t>(taps), 0.0f);
    std::vector<double> row(static_cast<size_t>(taps));
    for (int q = 0; q <= numPhases; ++q)
    {
        double sum = 0.0;
        for (int m = 0; m < taps; ++m)
        {
            // Tap m reads input frame whole + reach - taps + 1 + m; its
            // distance from the read position whole + q / numPhases:
            const double distance = static_cast<double>(q) / numPhases + (taps - 1 - m - reach);
            row[static_cast<size_t>(m)] = scale * KernelAt(kernel, distance * scale);
            sum += row[static_cast<size_t>(m)];
        }
        for (int m = 0; m < taps; ++m)
            bank[static_cast<size_t>(q * taps + m)] = static_cast<float>(row[static_cast<size_t>(m)] / sum);
    }
    coefficients.assign(static_cast<size_t>(taps), 0.0f);

    startWhole = FloorDiv(-delay, out);
    startFraction = (-delay - startWhole * out) * steps / out;
    const int64_t silent = -(startWhole + reach - taps + 1);
    for (auto& h : history)
        h.resize(static_cast<size_t>(silent + taps + maxInput + 4));
    Reset();
}

void SincResampler::Reset()
{
    whole = startWhole;
    fraction = startFraction;
    // Frames before the first input are silence.
    base = whole + reach - taps + 1;
    count = static_cast<int>(-base);
    for (auto& h : history)
        std::fill(h.begin(), h.end(), 0.0f);
}

int SincResampler::Push(const float* left, const float* right, int n, float* outLeft, float* outRight, int maxOut)
{
    n = std::min(n, static_cast<int>(history[0].size()) - count);
    std::copy_n(left, n, history[0].begin() + count);
    std::copy_n(right, n, history[1].begin() + count);
    count += n;

    int produced = 0;
    while (produced < maxOut && whole + reach < base + count)
    {
        const size_t first = static_cast<size_t>(whole + reach - taps + 1 - base);
        const bool onRow = numPhases == steps;
        const int64_t scaled = fraction * numPhases;
        const int q = static_cast<int>(onRow ? fraction : scaled / steps);
        const int64_t between = onRow ? 0 : scaled % steps;
        const float* c = &bank[static_cast<size_t>(q * taps)];
        if (between != 0)
        {
            const float w = static_cast<float>(between) / static_cast<float>(steps);
            for (int m = 0; m < taps; ++m)
                coefficients[static_cast<size_t>(m)] = c[m] + w * (c[m + taps] - c[m]);
            c = coefficients.data();
        }
        Dot(c, &history[0][first], &history[1][first], taps, outLeft[produced], outRight[produced]);
        ++produced;

        whole += stepWhole;
        fraction += stepFraction;
        if (fraction >= steps)
        {
            fraction -= steps;
            ++whole;
        }
    }

    // Keep what the next output reads from on.
    const int drop = static_cast<int>(std::clamp<int64_t>(whole + reach - taps + 1 - base, 0, count));
    for (auto& h : history)
        std::copy(h.begin() + drop, h.begin() + count, h.begin());
    base += drop;
    count -= drop;
    return produced;
}
