#pragma once

#include "SignalChain.h"
#include "params/ParamTables.h"

#include <algorithm>
#include <vector>

// A chain started as a new instance starts it, prepared for the host rate,
// every parameter at its table default.
inline void StartAtDefaults(SignalChain& chain, double hostRate = 44100.0)
{
    chain.Start();
    chain.Prepare(hostRate);
    for (int i = 0; i < NALU52param::kNumParams; ++i)
        chain.SetParameter(i, NALU52param::FxParams[i].defaultValue);
}

// True when every value of a delay line or ring is exactly zero.
inline bool AllZero(const std::vector<float>& v)
{
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}
