#pragma once

#include "ParamTables.h"
#include "dsp/StageValue.h"

#include <cstdint>

// The value model: the three forms a parameter's value takes on its way from
// a host or a controller to a stage, and the one figure they are scaled by.
namespace NALU52param
{
// A continuous parameter's top integer, which is also a MIDI controller's
// top value: the stages' own range.
constexpr int32_t kContinuousMax = kStageValueMax;

// A parameter's integer n runs 0..maxValue and is held as v = n / maxValue;
// n is recovered by truncating maxValue * v in single precision. Products
// above the int range (and NaN) map to INT32_MAX, those below it to
// INT32_MIN, values every consumer ignores, instead of an undefined
// conversion.
inline int ToIntegerValue(int maxValue, float v)
{
    const float product = static_cast<float>(maxValue) * v;
    if (!(product < 2147483520.0f))
        return INT32_MAX;
    if (product < -2147483520.0f)
        return INT32_MIN;
    return static_cast<int>(product);
}

inline float ToNormalisedValue(int maxValue, int n)
{
    return static_cast<float>(n) / static_cast<float>(maxValue);
}

inline float NormalisedValue(const FxParam& p, int n)
{
    return ToNormalisedValue(p.maxValue, n);
}

inline float NormalisedDefault(const FxParam& p)
{
    return NormalisedValue(p, p.defaultValue);
}

// The normalised value a mapped controller value 0..kContinuousMax gives
// any parameter, a switch too: a switch is on only at the very top.
inline float ControllerToNormalised(int controllerValue)
{
    return ToNormalisedValue(kContinuousMax, controllerValue);
}
} // namespace NALU52param
