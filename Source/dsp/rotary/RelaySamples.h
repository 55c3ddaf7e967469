#pragma once

// Relay clicks of the speed switch, mono at 16000 samples per second. Each
// holds one value more than is played, for the interpolation of the last one.
namespace CZelRotaryFx
{
extern const float smp_RelaisS2F[7008];
extern const float smp_RelaisF2S[10475];
} // namespace CZelRotaryFx
