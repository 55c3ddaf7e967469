#include "ValueSuffix.h"

#include "Latin1Text.h"
#include "ParamTables.h"

#include <cstdio>

namespace
{
// The physical quantity as text. Factors written as float literals are
// multiplied in single precision, the ramp times in double: the rounding of
// the shown figures depends on it (Horn Slow at 0 shows 0.38, not 0.39).
void FormatQuantity(char* text, size_t size, int index, float v)
{
    using namespace NALU52param;
    const double rampTime = static_cast<double>(v) * v * v * 4.5 + 0.5;

    switch (index)
    {
    case kHornSlow: std::snprintf(text, size, "%1.2f Hz", (v + 0.5f) * 0.77f); break;
    case kHornFast: std::snprintf(text, size, "%1.2f Hz", (v + 0.5f) * 6.9f); break;
    case kBassSlow: std::snprintf(text, size, "%1.2f Hz", (v + 0.5f) * 0.72f); break;
    case kBassFast: std::snprintf(text, size, "%1.2f Hz", (v + 0.5f) * 6.4f); break;
    case kHornUp: std::snprintf(text, size, "%1.2f Sec", rampTime); break;
    case kHornDown: std::snprintf(text, size, "%1.2f Sec", rampTime * static_cast<double>(0.8f)); break;
    case kBassUp: std::snprintf(text, size, "%1.2f Sec", rampTime * 5.0); break;
    case kBassDown: std::snprintf(text, size, "%1.2f Sec", rampTime * 3.5); break;
    case kBalance:
    {
        const int bass = static_cast<int>(v * 100.0f);
        std::snprintf(text, size, "%d%%/%d%%", 100 - bass, bass);
        break;
    }
    case kMicAngle: std::snprintf(text, size, "%d\xB0", static_cast<int>(v * 180.0f)); break;
    case kMicDistance: std::snprintf(text, size, "%d\"", static_cast<int>(v * 18.0f + 2.0f)); break;
    case kStopPosition: std::snprintf(text, size, "%d\xB0", static_cast<int>(v * 360.0f)); break;
    default: std::snprintf(text, size, "%d%%", static_cast<int>(v * 100.0f)); break;
    }
}
} // namespace

juce::String ValueSuffix(int index, float v)
{
    char text[64];
    FormatQuantity(text, sizeof(text), index, v);
    return " (" + Latin1ToString(text) + ")";
}
