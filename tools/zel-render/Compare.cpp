/*
 * Compares two audio files sample by sample for identical bits and prints the outcome to stdout.
 * Both files are read whole, their shapes must match, and then the selected frames of each channel
 * are checked against the first file shifted by the delay.
 */
#include "Compare.h"

#include "AudioFiles.h"

#include <cstdio>
#include <cstring>

namespace zelrender
{
namespace
{
// Stricter than ==: 0.0 and -0.0 differ, while two NaNs with the same bits match.
bool SameBits(float x, float y)
{
    uint32_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return bx == by;
}

} // namespace

bool FrameSelection::Contains(int frame) const
{
    // A negative endFrame leaves the range open to the end of the file.
    return frame >= firstFrame && (endFrame < 0 || frame < endFrame);
}

bool CompareAudioFiles(const juce::String& pathA, const juce::String& pathB, const FrameSelection& frames, int delay)
{
    const Audio a = ReadAudio(pathA);
    const Audio b = ReadAudio(pathB);

    if (a.sampleRate != b.sampleRate || a.buffer.getNumChannels() != b.buffer.getNumChannels()
        || a.buffer.getNumSamples() != b.buffer.getNumSamples())
    {
        std::printf("different shape: %d ch x %d frames at %g Hz vs %d ch x %d frames at %g Hz\n",
                    a.buffer.getNumChannels(), a.buffer.getNumSamples(), a.sampleRate, b.buffer.getNumChannels(),
                    b.buffer.getNumSamples(), b.sampleRate);
        return false;
    }

    int64_t compared = 0;
    int64_t differing = 0;
    for (int ch = 0; ch < a.buffer.getNumChannels(); ++ch)
    {
        const float* x = a.buffer.getReadPointer(ch);
        const float* y = b.buffer.getReadPointer(ch);
        for (int i = 0; i < a.buffer.getNumSamples(); ++i)
        {
            if (!frames.Contains(i))
                continue;
            ++compared;
            // With a delay of 3, frames 0 to 2 must be 0.0 and frame 3 is held against x[0].
            const float expected = i >= delay ? x[i - delay] : 0.0f;
            if (SameBits(expected, y[i]))
                continue;
            if (differing++ == 0)
                std::printf("first difference: channel %d frame %d: %.9g vs %.9g\n", ch, i, expected, y[i]);
        }
    }

    // A range beyond the file's end selects nothing, which must not pass as identical.
    if (compared == 0)
    {
        std::printf("no samples selected\n");
        return false;
    }
    if (differing > 0)
        std::printf("different: %lld of %lld samples\n", static_cast<long long>(differing),
                    static_cast<long long>(compared));
    else
        std::printf("identical: %lld samples\n", static_cast<long long>(compared));
    return differing == 0;
}
} // namespace zelrender
