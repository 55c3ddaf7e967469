#pragma once

#include <cstdint>

namespace zelrender
{
// A one-line progress bar on stderr, drawn only for renders long enough to
// be worth watching, and only when stderr is a terminal.
class ProgressBar
{
public:
    ProgressBar(int64_t totalFrames, double sampleRate);
    ~ProgressBar();

    void Update(int64_t framesDone);

private:
    static bool OnTerminal();

    static constexpr double kMinimumSeconds = 5.0;
    static constexpr int kWidth = 40;

    const int64_t total;
    const bool shown;
    int lastPercent = -1;
};
} // namespace zelrender
