#pragma once

#include <limits>

namespace CZelRotaryFx
{
// Plays a relay recording made at 16000 samples per second once, resampled
// to the working rate by linear interpolation.
class CClickPlayer
{
public:
    static constexpr float kRecordingRate = 16000.0f;

    explicit CClickPlayer(float rate) : sampleRate(rate), step(kRecordingRate / rate) {}

    // The recording must hold playedLength + 1 values. Cuts any click in progress.
    void Start(const float* recording, float playedLength)
    {
        sample = recording;
        length = playedLength;
        step = kRecordingRate / sampleRate;
        position = 0.0f;
    }

    float Next()
    {
        if (!(position < length))
            return 0.0f;
        const int whole = static_cast<int>(position);
        const float frac = position - static_cast<float>(whole);
        const float value = sample[whole] + frac * (sample[whole + 1] - sample[whole]);
        position += step;
        return value;
    }

    const float* Recording() const { return sample; }
    float PlayedLength() const { return length; }
    float Step() const { return step; }
    float Position() const { return position; }

private:
    const float* sample = nullptr;
    float sampleRate;
    float length = 0.0f;
    float step;
    // Idle while not below `length`.
    float position = std::numeric_limits<float>::max();
};
} // namespace CZelRotaryFx
