// relay_click_gen: synthesises the two built-in relay clicks of the rotary
// model and writes them as a data file that the build compiles into the DSP
// library (Source/dsp/CMakeLists.txt runs it; RelaySamples.h declares the
// arrays and their sizes):
//   relay_click_gen <build>/RelaySamples.cpp [wav folder]
//
// The optional second argument receives relay-s2f.wav and relay-f2s.wav
// (16 kHz, mono, 16-bit) for listening. The output is fully
// deterministic: the only randomness is a fixed-seed generator defined here,
// and every value is rounded to the 16-bit grid before it is written, so the
// same source always yields the same file, bit for bit, on any compiler.
//
// The model. A speed relay in a cabinet is a small AC solenoid whose armature
// slams against the pole piece when it pulls in (slow -> fast) and is thrown
// back onto its back stop by the return spring when it drops out
// (fast -> slow). Each impact is a short force pulse; the contacts bounce, so
// every impact is followed by a few smaller re-impacts, each sooner and weaker
// than the last (a bouncing body with a restitution below one). The force
// pulses drive a bank of damped modes: the relay frame and armature (~0.9 kHz
// and a few kHz, short decays) and the cabinet's wood panels (~180 Hz and
// ~400 Hz, long decays). The contacts add a brief hiss when they make, shaped
// by a fast envelope and filtered into the upper band, and the solenoid buzzes
// at twice the mains frequency while the armature seats. The drop-out has its
// own mechanism: a faint tick as the armature leaves the pole piece, the
// heavier spring-driven hit on the back stop, the armature's rebound and a
// second impact when it falls back, and the unloaded return spring ringing on.

#include "rotary/RelaySamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr double kRate = 16000.0;
constexpr double kPi = 3.14159265358979323846;
// The sizes the rotary model declares (unevaluated: the arrays are what this
// program makes).
constexpr int kS2FValues = static_cast<int>(sizeof(CZelRotaryFx::smp_RelaisS2F) / sizeof(float));
constexpr int kF2SValues = static_cast<int>(sizeof(CZelRotaryFx::smp_RelaisF2S) / sizeof(float));

// splitmix64: small, well mixed and identical everywhere.
struct Rng
{
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed) {}
    uint64_t Next()
    {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    double Bipolar() { return static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }
    // Uniform in [1 - spread, 1 + spread).
    double Around(double spread) { return 1.0 + spread * Bipolar(); }
};

// One structural mode: a two-pole resonator driven by the impact force.
// The input is scaled by sin(w) so that a unit impulse rings with unit
// amplitude whatever the frequency.
struct Mode
{
    double freq; // Hz
    double tau;  // amplitude decay time constant, s
    double gain; // how strongly an impact of this mechanism excites it
};

// An impact of the armature: time, strength and contact time (a harder,
// faster contact is shorter and so reaches the higher modes).
struct Impact
{
    double time;     // s
    double strength; // relative force
    double width;    // s, duration of the force pulse
};

// The main impact followed by its contact bounces. Each bounce comes after a
// shorter flight and lands softer: flight time and strength both shrink by
// the restitution, with a little jitter because the armature never lands
// twice on quite the same spot.
void AddBouncingImpact(std::vector<Impact>& out, Rng& rng, double time, double strength, double width,
                       double firstFlight, double restitution, int bounces)
{
    out.push_back({time, strength, width});
    double flight = firstFlight;
    double s = strength;
    for (int i = 0; i < bounces; ++i)
    {
        time += flight * rng.Around(0.12);
        s *= restitution * rng.Around(0.15);
        flight *= restitution * rng.Around(0.08);
        out.push_back({time, s, width * rng.Around(0.1)});
    }
}

// Raised-cosine force pulse, evaluated in continuous time so impacts need not
// fall on sample instants.
double Pulse(double t, const Impact& im)
{
    const double x = (t - im.time) / im.width;
    if (x <= 0.0 || x >= 1.0)
        return 0.0;
    return im.strength * 0.5 * (1.0 - std::cos(2.0 * kPi * x));
}

// Two-pole band-pass (constant peak gain), for shaping the contact hiss.
struct BandPass
{
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double freq, double q)
    {
        const double w = 2.0 * kPi * freq / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0 * std::cos(w) / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double Process(double x)
    {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct ClickRecipe
{
    int values;                  // array length; the last value stays zero
    double peak;                 // target peak after scaling
    std::vector<Impact> impacts; // force pulses driving the modes
    std::vector<Mode> modes;     // frame, armature and cabinet resonances
    double clickDirect;          // radiated share of the pulse itself (its slope)
    double hissLevel;            // contact hiss per unit impact strength
    double hissDecay;            // s
    double humLevel;             // solenoid buzz
    double humStart, humTau;     // s
    double fadeStart;            // s, start of the closing half-cosine fade
    uint64_t seed;
};

std::vector<double> Render(const ClickRecipe& r)
{
    const int n = r.values;
    std::vector<double> force(static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / kRate;
        for (const auto& im : r.impacts)
            force[static_cast<size_t>(i)] += Pulse(t, im);
    }

    std::vector<double> out(static_cast<size_t>(n), 0.0);

    // Modes: each impact rings every mode; the sign of each mode's response
    // is fixed by where it is struck, so the modes do not all start in phase.
    Rng rng(r.seed);
    for (const auto& m : r.modes)
    {
        const double w = 2.0 * kPi * m.freq / kRate;
        const double rad = std::exp(-1.0 / (m.tau * kRate));
        const double c1 = 2.0 * rad * std::cos(w);
        const double c2 = -rad * rad;
        const double in = std::sin(w) * m.gain * (rng.Bipolar() < 0.0 ? -1.0 : 1.0);
        double y1 = 0.0, y2 = 0.0;
        for (int i = 0; i < n; ++i)
        {
            const double y = c1 * y1 + c2 * y2 + in * force[static_cast<size_t>(i)];
            y2 = y1;
            y1 = y;
            out[static_cast<size_t>(i)] += y;
        }
    }

    // The impact itself: the radiated pressure follows the rate of change of
    // the force, which gives the sharp leading edge of each tick.
    for (int i = 1; i < n; ++i)
        out[static_cast<size_t>(i)] +=
            r.clickDirect * (force[static_cast<size_t>(i)] - force[static_cast<size_t>(i - 1)]);

    // Contact hiss: band-limited noise under a fast attack / exponential decay
    // envelope that restarts with each impact in proportion to its strength.
    {
        BandPass lo(3300.0, 1.4), hi(5600.0, 2.0);
        Rng noise(r.seed ^ 0x5DEECE66Dull);
        for (int i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            double env = 0.0;
            for (const auto& im : r.impacts)
            {
                const double d = t - im.time;
                if (d > 0.0)
                    env += im.strength * (1.0 - std::exp(-d / 0.0002)) * std::exp(-d / r.hissDecay);
            }
            const double x = noise.Bipolar();
            out[static_cast<size_t>(i)] += r.hissLevel * env * (lo.Process(x) + 0.6 * hi.Process(x));
        }
    }

    // Solenoid buzz at twice the mains frequency, rich in harmonics because
    // the armature chatters against its shading ring; it fades as it seats.
    if (r.humLevel > 0.0)
    {
        Rng ph(r.seed ^ 0xC0FFEEull);
        double phase[6];
        for (double& p : phase)
            p = kPi * ph.Bipolar();
        for (int i = 0; i < n; ++i)
        {
            const double t = i / kRate;
            const double d = t - r.humStart;
            if (d <= 0.0)
                continue;
            const double env = (1.0 - std::exp(-d / 0.002)) * std::exp(-d / r.humTau);
            double s = 0.0;
            for (int k = 1; k <= 6; ++k)
                s += std::sin(2.0 * kPi * 100.0 * k * t + phase[k - 1]) / std::pow(k, 1.3);
            out[static_cast<size_t>(i)] += r.humLevel * env * s;
        }
    }

    // The recording ends in silence: a half-cosine fade from fadeStart to the
    // final value, which is exactly zero.
    const int fade0 = static_cast<int>(r.fadeStart * kRate);
    const int last = n - 1;
    for (int i = fade0; i < n; ++i)
    {
        const double x = static_cast<double>(i - fade0) / (last - fade0);
        out[static_cast<size_t>(i)] *= 0.5 * (1.0 + std::cos(kPi * x));
    }
    out[static_cast<size_t>(last)] = 0.0;
    return out;
}

// Scales so that the peak lands on the grid value nearest the target and
// rounds every value to the 16-bit grid; returns the grid integers.
std::vector<int> Quantise(const std::vector<double>& x, double targetPeak)
{
    double peak = 0.0;
    for (double v : x)
        peak = std::max(peak, std::fabs(v));
    const double targetInt = std::round(targetPeak * 32768.0);
    const double scale = targetInt / peak;
    std::vector<int> q(x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        const double v = std::round(x[i] * scale);
        q[i] = static_cast<int>(std::max(-32768.0, std::min(32767.0, v)));
    }
    return q;
}

ClickRecipe PullIn()
{
    // Slow -> fast: the coil pulls the armature onto the pole piece. A hard,
    // short metal-on-metal contact with a quick train of bounces.
    ClickRecipe r;
    r.values = kS2FValues;
    r.peak = 0.22;
    r.seed = 0x52454C41495331ull;
    Rng rng(r.seed + 1);
    AddBouncingImpact(r.impacts, rng, 0.0040, 1.0, 0.00022, 0.0032, 0.60, 4);
    r.modes = {
        {182.0, 0.085, 0.15},   // cabinet panel
        {415.0, 0.050, 0.12},   // cabinet panel, second mode
        {905.0, 0.012, 0.35},   // relay frame
        {1530.0, 0.008, 0.30},  // frame bending
        {2650.0, 0.006, 0.80},  // armature
        {3480.0, 0.004, 0.60},  // yoke
        {5150.0, 0.0025, 0.40}, // contact springs
    };
    r.clickDirect = 7.0;
    r.hissLevel = 0.10;
    r.hissDecay = 0.0018;
    r.humLevel = 0.035;
    r.humStart = 0.0040;
    r.humTau = 0.030;
    r.fadeStart = 0.330;
    return r;
}

ClickRecipe DropOut()
{
    // Fast -> slow: the coil lets go and the spring throws the armature back.
    // A faint tick as it leaves the pole piece, the heavy hit on the back stop
    // with its bounces, a rebound and a second impact as it falls back, and
    // the unloaded return spring ringing on under it all.
    ClickRecipe r;
    r.values = kF2SValues;
    r.peak = 0.30;
    r.seed = 0x52454C41494632ull;
    Rng rng(r.seed + 1);
    r.impacts.push_back({0.0030, 0.16, 0.00018});                              // leaves the pole piece
    AddBouncingImpact(r.impacts, rng, 0.0135, 1.0, 0.00030, 0.0034, 0.55, 5);  // back stop
    AddBouncingImpact(r.impacts, rng, 0.0620, 0.55, 0.00034, 0.0028, 0.50, 3); // falls back
    r.modes = {
        {182.0, 0.085, 0.25},   // cabinet panel
        {415.0, 0.050, 0.18},   // cabinet panel, second mode
        {640.0, 0.140, 0.05},   // return spring, lightly damped
        {905.0, 0.012, 0.40},   // relay frame
        {1530.0, 0.008, 0.30},  // frame bending
        {2650.0, 0.006, 0.60},  // armature
        {3480.0, 0.004, 0.45},  // yoke
        {5150.0, 0.0025, 0.25}, // contact springs
    };
    r.clickDirect = 6.0;
    r.hissLevel = 0.08;
    r.hissDecay = 0.0025;
    r.humLevel = 0.0;
    r.humStart = 0.0;
    r.humTau = 1.0;
    r.fadeStart = 0.520;
    return r;
}

bool WriteWav(const std::string& path, const std::vector<int>& q)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint32_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const uint32_t bytes = static_cast<uint32_t>(q.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(16000);
    u32(32000);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (int v : q)
        u16(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    return std::fclose(f) == 0;
}

void WriteArray(FILE* f, const char* name, const std::vector<int>& q)
{
    std::fprintf(f, "const float %s[%zu] = {\n", name, q.size());
    for (size_t i = 0; i < q.size(); ++i)
    {
        if (i % 8 == 0)
            std::fprintf(f, "  ");
        char buf[32];
        if (q[i] == 0)
            std::snprintf(buf, sizeof buf, "0.0f");
        else
            std::snprintf(buf, sizeof buf, "%d/32768.f", q[i]);
        std::fprintf(f, " %13s%s", buf, i + 1 < q.size() ? "," : "");
        if (i % 8 == 7 || i + 1 == q.size())
            std::fprintf(f, "\n");
    }
    std::fprintf(f, "};\n");
}

bool WriteSource(const std::string& path, const std::vector<int>& s2f, const std::vector<int>& f2s)
{
    FILE* c = std::fopen(path.c_str(), "w");
    if (!c)
        return false;
    std::fprintf(c, "// Generated at build time by tools/relay_click_gen.cpp.\n"
                    "// Every value is an exact integer / 32768.\n\n"
                    "#include \"rotary/RelaySamples.h\"\n\nnamespace CZelRotaryFx\n{\n");
    WriteArray(c, "smp_RelaisS2F", s2f);
    std::fprintf(c, "\n");
    WriteArray(c, "smp_RelaisF2S", f2s);
    std::fprintf(c, "} // namespace CZelRotaryFx\n");
    return std::fclose(c) == 0;
}

void Report(const char* name, const std::vector<int>& q)
{
    int peak = 0, lastNonZero = -1;
    for (size_t i = 0; i < q.size(); ++i)
    {
        peak = std::max(peak, std::abs(q[i]));
        if (q[i] != 0)
            lastNonZero = static_cast<int>(i);
    }
    std::printf("%s: %zu values (%.3f s), peak %d/32768 = %.5f, last non-zero value at %d\n", name, q.size(),
                static_cast<double>(q.size() - 1) / kRate, peak, peak / 32768.0, lastNonZero);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <RelaySamples.cpp> [wav folder]\n", argv[0]);
        return 2;
    }
    const ClickRecipe pullIn = PullIn();
    const ClickRecipe dropOut = DropOut();
    const std::vector<int> s2f = Quantise(Render(pullIn), pullIn.peak);
    const std::vector<int> f2s = Quantise(Render(dropOut), dropOut.peak);
    Report("smp_RelaisS2F", s2f);
    Report("smp_RelaisF2S", f2s);

    if (!WriteSource(argv[1], s2f, f2s))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc > 2)
    {
        const std::string dir = argv[2];
        if (!WriteWav(dir + "/relay-s2f.wav", s2f) || !WriteWav(dir + "/relay-f2s.wav", f2s))
        {
            std::fprintf(stderr, "cannot write the WAV files to %s\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}
