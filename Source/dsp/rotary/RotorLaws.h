#pragma once

// How the rotor knobs map to speeds and ramp times. The model's setters and
// the editor's value box both call these, so the figure shown is the figure
// the rotors run at. The precision of each step is part of the law: the
// editor prints these values, and the rounding of the last digit depends on
// it (Horn Slow at 0 is 0.385 in double but 0.38499... in single).
namespace CZelRotaryFx
{
// Speed at the middle of each speed knob, in revolutions per second.
constexpr float kHornSlowNominal = 0.77f;
constexpr float kHornFastNominal = 6.9f;
constexpr float kBassSlowNominal = 0.72f;
constexpr float kBassFastNominal = 6.4f;

// Each rotor's ramp times relative to the horn's ramp up.
constexpr float kHornUpScale = 1.0f;
constexpr float kHornDownScale = 0.8f;
constexpr float kBassUpScale = 5.0f;
constexpr float kBassDownScale = 3.5f;

// A speed knob at b (0..1) runs its rotor at half to one and a half times
// the nominal speed; single precision.
constexpr float RotorSpeed(float b, float nominal)
{
    return (b + 0.5f) * nominal;
}

// Seconds for a full slow/fast change: 0.5 to 5 times the scale, cubic so
// that the short times get most of the knob. Double precision from the
// single-precision b; the model stores the result as float.
constexpr double RampTime(float b, float scale)
{
    const double bd = b;
    return (bd * bd * bd * 4.5 + 0.5) * static_cast<double>(scale);
}
} // namespace CZelRotaryFx
