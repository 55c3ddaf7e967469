#include "RelaySamples.h"

// Silent stand-ins until the recorded clicks are generated into this file.
namespace CZelRotaryFx
{
const float smp_RelaisS2F[7008] = {};
const float smp_RelaisF2S[10475] = {};
} // namespace CZelRotaryFx
