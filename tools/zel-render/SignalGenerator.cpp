/*
 * Turns a colon-separated description into a stereo buffer in two stages. Describe checks the
 * fields and returns a frame count together with a function that fills that many frames.
 * GenerateSignal then allocates and clears the buffer, runs the function on the left channel and
 * duplicates the result. Bad arguments therefore fail before audio memory is allocated, and the
 * impulse and silence fills can rely on zeroed samples.
 */
#include "SignalGenerator.h"

#include "AudioFiles.h"

#include "Numbers.h"
#include "ToolError.h"

#include <cmath>
#include <functional>

namespace zelrender
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Fills the left channel frame by frame; the right channel is copied after.
using Fill = std::function<void(float* left, int numFrames, double sampleRate)>;

struct Arguments
{
    juce::String kind;
    juce::StringArray fields; // after the kind
};

[[noreturn]] void Fail(const Arguments& a, const juce::String& why)
{
    throw ToolError(("signal \"" + a.kind + ":" + a.fields.joinIntoString(":") + "\": " + why).toStdString());
}

// Call ExpectFields first, so that the field is known to exist.
double Seconds(const Arguments& a, int field)
{
    const double seconds = ParseNumber(a.fields[field], a.kind + " length");
    if (seconds <= 0.0 || seconds > 3600.0)
        Fail(a, "length must be above 0 and at most 3600 seconds");
    return seconds;
}

// Only a missing field takes the fallback; one that is present must parse and lie in range.
double Amplitude(const Arguments& a, int field, double fallback)
{
    if (field >= a.fields.size())
        return fallback;
    const double amp = ParseNumber(a.fields[field], a.kind + " amplitude");
    if (amp < 0.0 || amp > 1.0)
        Fail(a, "amplitude must be within 0..1");
    return amp;
}

void ExpectFields(const Arguments& a, int minimum, int maximum, const char* usage)
{
    if (a.fields.size() < minimum || a.fields.size() > maximum)
        Fail(a, juce::String("expected ") + usage);
}

// Four notes of a C major chord, each with the first drawbar-like harmonics,
// with short fades so that the ends do not click.
void FillChord(float* out, int numFrames, double rate)
{
    static const double notes[] = {130.81, 261.63, 329.63, 392.00};
    static const double harmonics[][2] = {{1.0, 1.0}, {2.0, 0.6}, {3.0, 0.35}, {4.0, 0.25}, {6.0, 0.12}};
    // Ten milliseconds, or 480 frames at 48000 Hz. Half the length is the ceiling, so the two
    // fades cannot overlap in a short signal.
    const int fade = std::min(numFrames / 2, static_cast<int>(0.01 * rate));

    for (int i = 0; i < numFrames; ++i)
    {
        // Partials from 0.45 of the rate upwards are skipped to prevent aliasing. At 4000 Hz the
        // limit is 1800 Hz: for the 392 Hz note the sixth harmonic (2352 Hz) is dropped and the
        // fourth (1568 Hz) stays.
        double sum = 0.0;
        for (double note : notes)
            for (const auto& h : harmonics)
                if (note * h[0] < 0.45 * rate)
                    sum += h[1] * std::sin(kTwoPi * note * h[0] * i / rate);
        // Both ends are symmetric: with a fade of 480, the first and last frames are scaled by
        // 1/481.
        const double edge = std::min({1.0, (i + 1.0) / (fade + 1.0), (numFrames - i) / (fade + 1.0)});
        // The harmonic weights add up to 2.32 per note, so four notes reach at most 9.28, and 0.08
        // keeps the peak below 0.75.
        out[i] = static_cast<float>(0.08 * edge * sum);
    }
}

int FrameCount(double seconds, double rate)
{
    // Compared as a 64-bit count, before the cast to int could overflow.
    const auto frames = std::llround(seconds * rate);
    if (frames > kMostFrames)
        throw ToolError("a signal of " + std::to_string(frames) + " frames is longer than zel-render renders ("
                        + std::to_string(kMostFrames) + ")");
    return static_cast<int>(frames);
}

std::pair<int, Fill> Describe(const Arguments& a, double rate)
{
    if (a.kind == "sine")
    {
        ExpectFields(a, 2, 3, "sine:<freq>:<seconds>[:<amp>]");
        const double freq = ParseNumber(a.fields[0], "sine frequency");
        if (freq <= 0.0 || freq >= rate / 2)
            Fail(a, "frequency must be above 0 and below half the sample rate");
        const double amp = Amplitude(a, 2, 0.5);
        return {FrameCount(Seconds(a, 1), rate), [freq, amp](float* out, int n, double r) {
                    for (int i = 0; i < n; ++i)
                        out[i] = static_cast<float>(amp * std::sin(kTwoPi * freq * i / r));
                }};
    }
    if (a.kind == "impulse")
    {
        ExpectFields(a, 1, 1, "impulse:<seconds>");
        // Writes frame 0 unconditionally, which is valid because GenerateSignal rejects counts
        // below one before calling a fill.
        return {FrameCount(Seconds(a, 0), rate), [](float* out, int, double) { out[0] = 1.0f; }};
    }
    if (a.kind == "noise")
    {
        ExpectFields(a, 1, 2, "noise:<seconds>[:<amp>]");
        const double amp = Amplitude(a, 1, 0.5);
        return {FrameCount(Seconds(a, 0), rate), [amp](float* out, int n, double) {
                    juce::Random random(20240901); // fixed seed: renders are reproducible
                    // Maps 0..1 onto -amp..amp, so the noise is centred on zero.
                    for (int i = 0; i < n; ++i)
                        out[i] = static_cast<float>(amp * (2.0 * random.nextDouble() - 1.0));
                }};
    }
    if (a.kind == "silence")
    {
        ExpectFields(a, 1, 1, "silence:<seconds>");
        return {FrameCount(Seconds(a, 0), rate), [](float*, int, double) {}};
    }
    if (a.kind == "chord")
    {
        ExpectFields(a, 1, 1, "chord:<seconds>");
        return {FrameCount(Seconds(a, 0), rate), FillChord};
    }
    throw ToolError(("unknown signal kind \"" + a.kind + "\" (sine, impulse, noise, silence, chord)").toStdString());
}
} // namespace

juce::AudioBuffer<float> GenerateSignal(const juce::String& description, double sampleRate)
{
    Arguments args;
    args.fields = SplitFields(description, ":");
    args.kind = args.fields[0];
    // With the kind removed, field numbers count from its first argument: "sine:440:2:0.5" leaves
    // 440, 2 and 0.5 as fields 0, 1 and 2.
    args.fields.remove(0);

    const auto [numFrames, fill] = Describe(args, sampleRate);
    // A positive length can still round to no frames: 0.00001 seconds at 44100 Hz is 0.44 of a
    // frame.
    if (numFrames < 1)
        Fail(args, "shorter than one frame");

    juce::AudioBuffer<float> buffer(2, numFrames);
    buffer.clear();
    fill(buffer.getWritePointer(0), numFrames, sampleRate);
    buffer.copyFrom(1, 0, buffer, 0, 0, numFrames);
    return buffer;
}
} // namespace zelrender
