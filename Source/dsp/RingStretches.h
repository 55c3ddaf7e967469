#pragma once

#include <algorithm>

// Walks n frames through a ring of `length` slots starting at `position`, in
// stretches that never wrap: calls stretch(firstSlot, firstFrame, count) for
// each and leaves `position` just past the last frame. Within one stretch no
// slot is touched twice, so a stretch's frames are independent of each other
// and its loop vectorises. Forced inline: the compiler left it out of line in
// the reverb, which cost the reverb 4 %.
template <typename Stretch>
__attribute__((always_inline)) inline void ForEachStretch(int& position, int length, int n, Stretch&& stretch)
{
    for (int done = 0; done < n;)
    {
        const int run = std::min(n - done, length - position);
        stretch(position, done, run);
        position += run;
        if (position >= length)
            position = 0;
        done += run;
    }
}
