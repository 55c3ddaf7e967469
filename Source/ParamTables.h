#pragma once

#include <cstdint>

// The constant parameter and group tables. Plain data without any framework
// dependency, so the DSP library, the processor and the editor share one copy.
namespace NALU52param
{
struct FxParam
{
    char group[16];
    char id[16];
    char name[128];
    int32_t maxValue;
    int32_t defaultValue;
    int32_t midiCC;    // -1: no controller by default
    int32_t mainPanel; // 1: has its own control on the main panel
};

struct ParamGroupName
{
    char group[16];
    char title[128];
};

constexpr int kNumParams = 37;
constexpr int kNumGroups = 7;

extern const FxParam FxParams[kNumParams];
extern const ParamGroupName ParamGroupNames[kNumGroups];

// Indices into FxParams, for code that dispatches on a parameter.
enum ParamIndex
{
    kBypass = 0,
    kVolume,
    kRotaryOn,
    kSlowFast,
    kRunStop,
    kHornSlow,
    kHornFast,
    kBassSlow,
    kBassFast,
    kHornUp,
    kHornDown,
    kBassUp,
    kBassDown,
    kDrive,
    kBalance,
    kAmbience,
    kCabinet,
    kMicAngle,
    kMicDistance,
    kHornEq,
    kMidReflections,
    kDopplerIntensity,
    kDryLeak,
    kBassPort,
    kTubeFeedback,
    kStopPosition,
    kNoises,
    kMemphisStyle,
    kFrontStop,
    kReverbLevel,
    kReverbDecay,
    kReverbDamp,
    kReverbDiffusion,
    kReverbPreDelay,
    kReverbRoomSize,
    kReverbHighShelf,
    kReverbLowShelf
};

// Index of the row whose id equals the given text exactly, or -1.
int FindParamIndex(const char* id);

// Row of ParamGroupNames whose group equals the given text exactly, or -1.
int FindGroupIndex(const char* group);
} // namespace NALU52param

namespace NALU52param
{
// The value model: a parameter's integer n runs 0..maxValue and is held as
// v = n / maxValue; n is recovered by truncating maxValue * v in single
// precision. Products outside the int range (and NaN) map to INT32_MAX, a
// value every consumer ignores, instead of an undefined conversion.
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
} // namespace NALU52param
