#pragma once

// The values the chain takes, by the index each is sent with. The parameter
// model maps every row of its table onto one of these and checks at compile
// time that its rows come in this order, so that the DSP needs no table and
// a parameter's index is the chain's input index.
namespace ChainInput
{
enum Index : int
{
    // Switches (0 or 1) and the output stage.
    kBypass,
    kVolume,
    kRotaryOn,
    kSlowFast,
    kRunStop,
    // The rotors' speeds and ramp times.
    kHornSlow,
    kHornFast,
    kBassSlow,
    kBassFast,
    kHornUp,
    kHornDown,
    kBassUp,
    kBassDown,
    // Drive and the cabinet's sound.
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
    // The reverb.
    kReverbLevel,
    kReverbDecay,
    kReverbDamp,
    kReverbDiffusion,
    kReverbPreDelay,
    kReverbRoomSize,
    kReverbHighShelf,
    kReverbLowShelf,

    kCount
};
} // namespace ChainInput
