#include "ParamUnits.h"

#include <cstdio>

namespace NALU52param
{
// Rotor speeds and ramp times come from the laws the rotors run by; the
// other figures only describe the knob. Factors written as float literals
// are multiplied in single precision.
void FormatQuantity(char* text, size_t size, const ValueUnit& unit, float v)
{
    switch (unit.unit)
    {
    case Unit::hertz: std::snprintf(text, size, "%1.2f Hz", CZelRotaryFx::RotorSpeed(v, unit.scale)); break;
    case Unit::seconds: std::snprintf(text, size, "%1.2f Sec", CZelRotaryFx::RampTime(v, unit.scale)); break;
    case Unit::balance:
    {
        const int bass = static_cast<int>(v * 100.0f);
        std::snprintf(text, size, "%d%%/%d%%", 100 - bass, bass);
        break;
    }
    case Unit::degrees: std::snprintf(text, size, "%d\xB0", static_cast<int>(v * unit.scale)); break;
    case Unit::inches: std::snprintf(text, size, "%d\"", static_cast<int>(v * 18.0f + 2.0f)); break;
    case Unit::percent: std::snprintf(text, size, "%d%%", static_cast<int>(v * 100.0f)); break;
    }
}
} // namespace NALU52param
