// The chain at host rates other than its working rate: the sound must be the
// sound at the working rate, delayed by exactly the latency it reports, with
// nothing added above the working rate's band and nothing folded into it.
#include "SignalChain.h"
#include "params/ParamTables.h"

#include "DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

using namespace NALU52param;

namespace
{
constexpr double kPi = 3.14159265358979323846;

struct Render
{
    std::vector<float> left, right;
    int latency = 0;
};

// A fresh chain prepared for the host rate, at the table defaults, fed
// `signal` (a function of time in seconds, the same on both channels) in
// blocks of the given sizes in turn.
Render RenderAt(double hostRate, double seconds, const std::function<double(double)>& signal,
                const std::vector<int>& blockSizes = {512}, const std::vector<std::pair<int, int>>& settings = {})
{
    SignalChain chain;
    StartAtDefaults(chain, hostRate);
    for (auto [i, n] : settings)
        chain.SetParameter(i, n);

    const int total = static_cast<int>(seconds * hostRate);
    Render r;
    r.latency = chain.LatencyFrames();
    r.left.resize(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
        r.left[static_cast<size_t>(i)] = static_cast<float>(signal(i / hostRate));
    r.right = r.left;
    size_t block = 0;
    for (int done = 0; done < total;)
    {
        const int n = std::min(blockSizes[block++ % blockSizes.size()], total - done);
        chain.ProcessBlock(r.left.data() + done, r.right.data() + done, n);
        done += n;
    }
    return r;
}

// Four notes of a C major chord with organ-like harmonics, faded in.
double OrganChord(double t)
{
    static const double notes[] = {130.81, 261.63, 329.63, 392.00};
    static const double harmonics[][2] = {{1.0, 1.0}, {2.0, 0.6}, {3.0, 0.35}, {4.0, 0.25}, {6.0, 0.12}};
    double sum = 0.0;
    for (double note : notes)
        for (const auto& h : harmonics)
            sum += h[1] * std::sin(2.0 * kPi * note * h[0] * t);
    return 0.08 * std::min(1.0, t / 0.01) * sum;
}

// x (sampled at `rate`) at time t seconds, band-limited to `cutoff` Hz by a
// Blackman-windowed sinc.
double ReadAt(const std::vector<float>& x, double rate, double t, double cutoff)
{
    const double centre = t * rate;
    const double fc = cutoff / rate;
    const int half = static_cast<int>(std::ceil(8.0 / fc));
    double sum = 0.0;
    for (int n = static_cast<int>(centre) - half; n <= static_cast<int>(centre) + half; ++n)
    {
        if (n < 0 || n >= static_cast<int>(x.size()))
            continue;
        const double d = centre - n;
        const double w = 0.42 + 0.5 * std::cos(kPi * d / (half + 1)) + 0.08 * std::cos(2.0 * kPi * d / (half + 1));
        const double s = d == 0.0 ? 1.0 : std::sin(2.0 * kPi * fc * d) / (2.0 * kPi * fc * d);
        sum += x[static_cast<size_t>(n)] * 2.0 * fc * s * w;
    }
    return sum;
}

// Signal-to-noise ratio (dB) of `host` read `delay` host frames late against
// `working`, over frames first .. first + count of the working render.
double MatchDb(const std::vector<float>& host, double hostRate, const std::vector<float>& working, double workingRate,
               double delay, int first, int count)
{
    const double cutoff = 0.45 * std::min(hostRate, workingRate);
    double signal = 0.0, noise = 0.0;
    for (int j = first; j < first + count; ++j)
    {
        const double want = working[static_cast<size_t>(j)];
        const double got = ReadAt(host, hostRate, j / workingRate + delay / hostRate, cutoff);
        signal += want * want;
        noise += (got - want) * (got - want);
    }
    return 10.0 * std::log10(signal / noise);
}

// The delay (host frames, to a hundredth) at which the two renders match
// best, searched around `guess`, and the match there.
std::pair<double, double> BestAlignment(const Render& host, double hostRate, const Render& working, double workingRate,
                                        double guess)
{
    const int first = static_cast<int>(0.3 * workingRate), count = static_cast<int>(0.1 * workingRate);
    auto match = [&](double d) { return MatchDb(host.left, hostRate, working.left, workingRate, d, first, count); };
    double best = guess, bestDb = match(guess);
    for (double step : {1.0, 0.25, 0.05, 0.01})
        for (bool improved = true; improved;)
        {
            improved = false;
            for (double d : {best - step, best + step})
                if (const double db = match(d); db > bestDb)
                {
                    best = d;
                    bestDb = db;
                    improved = true;
                }
        }
    return {best, bestDb};
}

// Power spectrum of n frames (n a power of two) from `first` on, through a
// Blackman-Harris window: leakage from the loud low notes stays far below
// what the tests look for.
std::vector<double> PowerSpectrum(const std::vector<float>& x, int first, int n)
{
    std::vector<std::complex<double>> a(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double p = 2.0 * kPi * i / n;
        const double w = 0.35875 - 0.48829 * std::cos(p) + 0.14128 * std::cos(2 * p) - 0.01168 * std::cos(3 * p);
        a[static_cast<size_t>(i)] = x[static_cast<size_t>(first + i)] * w;
    }
    for (int i = 1, j = 0; i < n; ++i)
    {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
    }
    for (int len = 2; len <= n; len <<= 1)
        for (int i = 0; i < n; i += len)
            for (int k = 0; k < len / 2; ++k)
            {
                const auto w = std::polar(1.0, -2.0 * kPi * k / len);
                const auto u = a[static_cast<size_t>(i + k)], v = a[static_cast<size_t>(i + k + len / 2)] * w;
                a[static_cast<size_t>(i + k)] = u + v;
                a[static_cast<size_t>(i + k + len / 2)] = u - v;
            }
    std::vector<double> power(static_cast<size_t>(n / 2));
    for (int i = 0; i < n / 2; ++i)
        power[static_cast<size_t>(i)] = std::norm(a[static_cast<size_t>(i)]);
    return power;
}

// Share (dB) of the spectrum's energy in bins whose frequency is on the
// given side of `edge` Hz.
double BandShareDb(const std::vector<double>& power, double rate, double edge, bool above)
{
    double total = 0.0, band = 0.0;
    for (size_t i = 0; i < power.size(); ++i)
    {
        total += power[i];
        const double f = static_cast<double>(i) * rate / (2.0 * static_cast<double>(power.size()));
        if (above ? f > edge : f < edge)
            band += power[i];
    }
    return 10.0 * std::log10(band / total);
}

struct RateRow
{
    double hostRate, workingRate;
};
// 44101 has no small ratio to 48000: its reads fall between the resampler's
// tabulated phases.
const RateRow kConvertedRates[] = {{96000.0, 48000.0}, {32000.0, 48000.0},  {22050.0, 44100.0},  {64000.0, 48000.0},
                                   {88200.0, 44100.0}, {176400.0, 44100.0}, {192000.0, 48000.0}, {44101.0, 48000.0}};
} // namespace

TEST(RateConversion, WorkingRateAndLatencyOfEveryHostRate)
{
    struct Row
    {
        double hostRate;
        float working;
    };
    const Row rows[] = {{8000, 48000},   {11025, 44100},  {16000, 48000}, {22050, 44100}, {32000, 48000},
                        {37800, 48000},  {44100, 44100},  {44101, 48000}, {47999, 48000}, {48000, 48000},
                        {50000, 48000},  {64000, 48000},  {88200, 44100}, {96000, 48000}, {176400, 44100},
                        {192000, 48000}, {352800, 44100}, {384000, 48000}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.hostRate);
        SignalChain chain;
        EXPECT_EQ(SignalChain::ChooseWorkingRate(row.hostRate), row.working);
        chain.Prepare(row.hostRate);
        const int latency = chain.LatencyFrames();
        if (row.hostRate == row.working)
            EXPECT_EQ(latency, 0);
        else
            EXPECT_GT(latency, 0);
        // At most 1 ms from 44.1 kHz up, 2 ms below.
        EXPECT_LE(latency / row.hostRate, row.hostRate >= 44100.0 ? 0.001 : 0.002);
    }
}

TEST(RateConversion, SoundsAsAtTheWorkingRateDelayedByTheLatency)
{
    for (const RateRow& row : kConvertedRates)
    {
        SCOPED_TRACE(row.hostRate);
        const Render host = RenderAt(row.hostRate, 0.5, OrganChord);
        const Render working = RenderAt(row.workingRate, 0.5, OrganChord);
        const auto [delay, db] = BestAlignment(host, row.hostRate, working, row.workingRate, host.latency);
        EXPECT_GE(db, 30.0);
        EXPECT_NEAR(delay, host.latency, 2.0);
    }
}

TEST(RateConversion, NothingAboveTheWorkingBand)
{
    for (double rate : {96000.0, 192000.0, 64000.0})
    {
        SCOPED_TRACE(rate);
        const Render r = RenderAt(rate, 0.5, OrganChord, {512}, {{kDrive, 100}, {kSlowFast, 1}});
        const auto power = PowerSpectrum(r.left, static_cast<int>(0.1 * rate), 16384);
        EXPECT_LT(BandShareDb(power, rate, 24000.0, true), -70.0);
    }
}

TEST(RateConversion, InaudibleInputDoesNotFoldDown)
{
    // 30 kHz at 96 kHz lies above the working rate's band: none of it may
    // come back as an audible alias (48 kHz - 30 kHz = 18 kHz).
    const double rate = 96000.0;
    const Render r = RenderAt(rate, 0.5, [](double t) { return 0.5 * std::sin(2.0 * kPi * 30000.0 * t); });
    std::vector<float> input(r.left.size());
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 30000.0 * static_cast<double>(i) / rate));
    const auto in = PowerSpectrum(input, 9600, 16384), out = PowerSpectrum(r.left, 9600, 16384);
    double inTotal = 0.0, outBelow = 0.0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        inTotal += in[i];
        if (static_cast<double>(i) * rate / (2.0 * static_cast<double>(in.size())) < 24000.0)
            outBelow += out[i];
    }
    EXPECT_LT(10.0 * std::log10(outBelow / inTotal), -70.0);
}

TEST(RateConversion, BlockSizesDoNotChangeABit)
{
    // Odd, empty, single-frame and huge blocks against steady ones: the
    // filters' streaming must carry every frame across block boundaries.
    const std::vector<int> ragged = {1, 7, 0, 4096, 333, 0, 2, 65536, 3, 129};
    for (double rate : {8000.0, 22050.0, 32000.0, 50000.0, 96000.0, 176400.0, 384000.0})
    {
        SCOPED_TRACE(rate);
        const Render steady = RenderAt(rate, 0.4, OrganChord, {512});
        const Render broken = RenderAt(rate, 0.4, OrganChord, ragged);
        EXPECT_EQ(steady.left, broken.left);
        EXPECT_EQ(steady.right, broken.right);
    }
}
