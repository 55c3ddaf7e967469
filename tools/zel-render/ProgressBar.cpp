/*
 * Redraws one percentage line in place on stderr, having decided at construction whether to draw
 * at all.
 */
#include "ProgressBar.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zelrender
{
ProgressBar::ProgressBar(int64_t totalFrames, double sampleRate)
    : total(totalFrames),
      shown(totalFrames > kMinimumSeconds * sampleRate && OnTerminal())
{
}

// Carriage returns only redraw a line on a terminal; in a log they pile up.
bool ProgressBar::OnTerminal()
{
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// Ends the redrawn line so that later output starts on a fresh one.
ProgressBar::~ProgressBar()
{
    if (shown && lastPercent >= 0)
        std::fputc('\n', stderr);
}

void ProgressBar::Update(int64_t framesDone)
{
    if (!shown)
        return;
    // shown implies more than five seconds of frames, so at a positive rate total is not zero
    // here.
    const int percent = static_cast<int>(100 * framesDone / total);
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    // Rounds down: 37 percent fills 14 of 40 cells.
    const int filled = percent * kWidth / 100;
    std::fprintf(stderr, "\rrendering [%s%s] %3d%%", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), percent);
    std::fflush(stderr);
}
} // namespace zelrender
