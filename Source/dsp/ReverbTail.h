#pragma once

namespace CZelReverb
{
// The reverb's integer parameter values, 0..127.
struct ReverbSettings
{
    int level;
    int decay;
    int damp;
    int diffusion;
    int preDelay;
    int roomSize;
    int highShelf;
    int lowShelf;
};

// Seconds from an impulse at the reverb's input until the energy of its wet
// output has fallen 90 dB below its peak, with a margin, for a host to know
// how long the reverb rings on. 0 when the reverb adds nothing (Level 0, or
// Low Shelf 0, which lets nothing in).
double ReverbTailSeconds(const ReverbSettings& settings);
} // namespace CZelReverb
