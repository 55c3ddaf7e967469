#pragma once

// The two relay clicks the rotary model plays when its speed relay switches:
// smp_RelaisS2F when it pulls in (slow -> fast), smp_RelaisF2S when it drops
// out (fast -> slow). Mono, 16000 samples per second, every value a multiple
// of 1/32768. Each array holds one value more than its played length (7007
// and 10474) because the player interpolates toward the following value;
// that last value is zero. The build synthesises the values with
// tools/relay_click_gen.cpp; the sizes here are the ones it makes.

namespace CZelRotaryFx
{
extern const float smp_RelaisS2F[7008];
extern const float smp_RelaisF2S[10475];
} // namespace CZelRotaryFx
