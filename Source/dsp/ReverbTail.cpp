#include "ReverbTail.h"

#include "StageValue.h"
#include "StudioReverb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace CZelReverb
{
namespace
{
// Every length scales with the working rate, so the tail in seconds hardly
// depends on it; the estimate runs at 44100.
constexpr double kRate = 44100.0;
// Frequency bands between 0 and half the rate.
constexpr int kBands = 4096;
constexpr double kPi = 3.14159265358979323846;
// 90 dB as a power ratio.
constexpr double kFloor = 1e-9;
// The estimate follows the ring's modes and leaves out how the swinging taps
// and a weak ring let energy pass between them; against rendered decays it
// comes out up to about a third short at a small Decay, and more than
// enough elsewhere. The margin covers the shortfall, checked over the range.
constexpr double kMarginFactor = 1.38;
constexpr double kMarginSeconds = 0.62;

using Complex = std::complex<double>;

// b of a handler; a value outside the stage range (a garbled state) counts
// as its nearest end.
float Unit(int value)
{
    return StageFraction(std::clamp(value, 0, kStageValueMax));
}

// Response of a filter section with coefficient g at e^(jw) = 1 / u, from
// its step: low += g band; high = x - low - band; band += g high.
Complex SectionDenominator(double g, Complex u)
{
    return (1.0 - u) * (1.0 - u) + g * u * (1.0 - u) + g * g * u;
}

Complex HighPass(double g, Complex u)
{
    return (1.0 - u) * (1.0 - u) / SectionDenominator(g, u);
}

Complex LowPass(double g, Complex u)
{
    return g * g * u / SectionDenominator(g, u);
}

struct Band
{
    double power = 0.0; // power the band brings into the ring's output
    double loss = 0.0;  // log of the amplitude kept per round trip, < 0
    double delay = 1.0; // round trip in samples
};
} // namespace

// Each frequency of the ring loses decay^4 and four damper steps per round
// trip (the all-passes keep its magnitude) and takes the round trip's group
// delay: the four line reads, the eight all-passes and the four dampers. Its
// power at the output falls with time as (kept per round trip)^(2 t / round
// trip); the input filters and one damper shape what it starts with. The tail
// ends when the sum over all frequencies has fallen 90 dB.
double ReverbTailSeconds(const ReverbSettings& s)
{
    if (s.level <= 0 || s.lowShelf <= 0)
        return 0.0;
    const float rate = static_cast<float>(kRate);
    const double decay = CStudioReverb::DecayGain(Unit(s.decay));
    const double c = CStudioReverb::DampCoefficient(Unit(s.damp));
    const double g = CStudioReverb::TankAllpassCoefficient(Unit(s.diffusion));
    const double highPassG = CStudioReverb::HighShelfCorner(Unit(s.highShelf));
    const double lowPassG = CStudioReverb::LowShelfCorner(Unit(s.lowShelf));
    const float factor = CStudioReverb::RoomFactor(Unit(s.roomSize));
    std::array<double, 8> allpass;
    for (size_t i = 0; i < allpass.size(); ++i)
        allpass[i] = CStudioReverb::TankAllpassLength(factor, CStudioReverb::kTankAllpassSeconds[i], rate);
    // The taps read a little more than half a line back, swinging by up to
    // the oscillator's depth of a line.
    double reads = 0.0;
    double swing = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        reads += (0.5 + CStudioReverb::kLfoADepth) * CStudioReverb::TankDelayLength(i, rate);
        swing += 0.25 * CStudioReverb::kLfoADepth * CStudioReverb::TankDelayLength(i, rate);
    }

    std::vector<Band> bands(kBands);
    double start = 0.0;
    for (int k = 0; k < kBands; ++k)
    {
        // Bands narrow towards 0, where the all-passes' peaks of delay meet.
        const double x = (k + 0.5) / kBands;
        const double w = kPi * x * x;
        const double width = 2.0 * x;
        const Complex u = std::polar(1.0, -w);
        const double dampDen = 1.0 - 2.0 * c * std::cos(w) + c * c;
        const double damper = (1.0 - c) * (1.0 - c) / dampDen;
        // The swinging taps shift the phase of a frequency by up to w x swing
        // and so spread it over the all-passes' peaks and troughs of delay.
        const double kept = 1.0 / (1.0 + (w * swing) * (w * swing));
        double delay = reads + 4.0 * (c * std::cos(w) - c * c) / dampDen;
        for (double length : allpass)
        {
            const double peaked = length * (1.0 - g * g) / (1.0 - 2.0 * g * std::cos(w * length) + g * g);
            delay += length + kept * (peaked - length);
        }
        Band& b = bands[static_cast<size_t>(k)];
        b.power = std::norm(HighPass(highPassG, u) * LowPass(lowPassG, u)) * damper * width / delay;
        b.loss = 4.0 * std::log(decay) + 2.0 * std::log(damper);
        b.delay = delay;
        start += b.power;
    }
    if (!(start > 0.0))
        return 0.0;

    const auto powerAt = [&](double t) {
        double sum = 0.0;
        for (const Band& b : bands)
            sum += b.power * std::exp(2.0 * b.loss * t / b.delay);
        return sum;
    };
    // Bisection on the monotonic fall of the power, up to 1000 s.
    double below = 0.0;
    double above = 1000.0 * kRate;
    for (int i = 0; i < 48; ++i)
    {
        const double t = 0.5 * (below + above);
        if (powerAt(t) > kFloor * start)
            below = t;
        else
            above = t;
    }
    const double preDelay = CStudioReverb::PreDelayLength(Unit(s.preDelay), rate) / kRate;
    const double ring = kMarginFactor * (preDelay + above / kRate) + kMarginSeconds;
    // With a small Decay the ring dies before the all-passes do: the longest
    // one keeps ringing on its own, falling by its coefficient per length.
    const double longest = *std::max_element(allpass.begin(), allpass.end());
    const double ringing = longest * std::log(kFloor) / (2.0 * std::log(g)) / kRate;
    return std::max(ring, preDelay + ringing + kMarginSeconds);
}
} // namespace CZelReverb
