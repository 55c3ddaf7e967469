#pragma once

#include "dsp/ChainInputs.h"
#include "dsp/rotary/RotorLaws.h"

#include <cstdint>

// The constant parameter and group tables. Plain data without any framework
// dependency, so that the processor, the editor, MIDI, the tools and the
// tests share one copy; the DSP sees only the chain inputs the rows map to.
namespace NALU52param
{
// How the edit panel shows a continuous value in physical units while its
// slider moves. The rotor speeds and ramp times are shown by the laws the
// rotors run by, with the law's constant as the scale.
enum class Unit : int32_t
{
    percent, // of the travel; the default
    hertz,   // rotor speed, scale: the nominal speed
    seconds, // ramp time, scale: the rotor's ramp scale
    balance, // horn and bass share, in percent
    degrees, // scale: degrees at full travel
    inches   // microphone distance, 2 to 20 inches
};

struct ValueUnit
{
    Unit unit;
    float scale = 0.0f;
};

// A parameter's short description, which screen readers read. The edit panel's
// rows are also entries of the help table, its tooltips, listed in blocks 1 to
// kHelpBlocks; block 0 keeps a description out of that table (the main window's
// controls have no tooltip).
constexpr int32_t kHelpBlocks = 3;

struct ParamHelp
{
    int32_t block;
    const char* text;
    const char* name = nullptr; // the help table's name column, if not the parameter's name
};

struct FxParam
{
    char group[16];
    char id[16];
    char name[128];
    int32_t maxValue; // 1 for a switch, 127 for a continuous control
    int32_t defaultValue;
    int32_t midiCC;    // -1: no controller by default
    int32_t mainPanel; // 1: has its own control on the main panel, so none in the edit panel
    ValueUnit unit;
    ParamHelp help;
};

struct ParamGroupName
{
    char group[16];
    char title[128];
};

// Every parameter, once, in table order: index name, group, id, name,
// maximum, default, MIDI controller, main panel, unit, help. The index enum
// and the table are both made from this list, so they cannot drift apart.
#define ZEL_PARAMETERS(X)                                                                                              \
    X(kBypass, "glb_byp", "glb_byp", "BYPASS", 1, 0, -1, 1, {},                                                        \
      {0, "Turns the whole effect off: the input passes unchanged"})                                                   \
    X(kVolume, "efx_veq", "veq_vol", "Volume", 127, 64, 7, 1, {}, {0, "Output level of the effect"})                   \
    X(kRotaryOn, "kx7_rot", "rot_sw", "Rotary ON/OFF", 1, 1, 85, 0, {},                                                \
      {1, "Toggles the Rotary Speaker effect", "Switch"})                                                              \
    X(kSlowFast, "kx7_rot", "rot_sf", "Slow/Fast", 1, 0, 1, 1, {},                                                     \
      {0, "Rotor speed lever: slow, stop (brake) or fast"})                                                            \
    X(kRunStop, "kx7_rot", "rot_rs", "Run/Stop", 1, 0, 68, 1, {}, {0, "Brake: slows both rotors down to a stop"})      \
    X(kHornSlow, "kx7_rot", "rot_hs", "Horn Slow", 127, 64, -1, 0, {Unit::hertz, CZelRotaryFx::kHornSlowNominal},      \
      {1, "Speed of the upper horn when the slow speed is selected"})                                                  \
    X(kHornFast, "kx7_rot", "rot_hf", "Horn Fast", 127, 64, -1, 0, {Unit::hertz, CZelRotaryFx::kHornFastNominal},      \
      {1, "Speed of the upper horn when the fast speed is selected"})                                                  \
    X(kBassSlow, "kx7_rot", "rot_bs", "Bass Slow", 127, 64, -1, 0, {Unit::hertz, CZelRotaryFx::kBassSlowNominal},      \
      {1, "Speed of the bass rotor when the slow speed is selected"})                                                  \
    X(kBassFast, "kx7_rot", "rot_bf", "Bass Fast", 127, 64, -1, 0, {Unit::hertz, CZelRotaryFx::kBassFastNominal},      \
      {1, "Speed of the bass rotor when the fast speed is selected"})                                                  \
    X(kHornUp, "kx7_rot", "rot_hu", "Horn Up", 127, 64, -1, 0, {Unit::seconds, CZelRotaryFx::kHornUpScale},            \
      {1, "Upper horn ramp up time (from slow to fast)"})                                                              \
    X(kHornDown, "kx7_rot", "rot_hd", "Horn Down", 127, 64, -1, 0, {Unit::seconds, CZelRotaryFx::kHornDownScale},      \
      {1, "Upper horn ramp down time (from fast to slow, this may vary when the brake is engaged)"})                   \
    X(kBassUp, "kx7_rot", "rot_bu", "Bass Up", 127, 64, -1, 0, {Unit::seconds, CZelRotaryFx::kBassUpScale},            \
      {1, "Bass rotor ramp up time (from slow to fast)"})                                                              \
    X(kBassDown, "kx7_rot", "rot_bd", "Bass Down", 127, 64, -1, 0, {Unit::seconds, CZelRotaryFx::kBassDownScale},      \
      {1, "Bass rotor ramp down time (from fast to slow, this may vary when the brake is engaged)"})                   \
    X(kDrive, "kx7_rot", "rot_dr", "Drive", 127, 0, 76, 1, {}, {0, "Tube overdrive in front of the rotary speaker"})   \
    X(kBalance, "kx7_rot", "rot_bl", "Balance", 127, 64, -1, 0, {Unit::balance},                                       \
      {1, "Balance between upper horn and bass rotor"})                                                                \
    X(kAmbience, "kx7_rot", "rot_am", "Ambience", 127, 64, -1, 0, {}, {1, "Level of the ambience reverberations"})     \
    X(kCabinet, "kx7_rot", "rot_cb", "Cabinet", 127, 64, -1, 0, {}, {1, "Level of the wooden cabinet resonances"})     \
    X(kMicAngle, "kx7_rot", "rot_an", "Mic Angle", 127, 64, -1, 0, {Unit::degrees, 180.0f},                            \
      {1, "Microphone positioning, angle varies from 0 degrees to 180 degrees"})                                       \
    X(kMicDistance, "kx7_rot", "rot_ds", "Mic Distance", 127, 64, -1, 0, {Unit::inches},                               \
      {1, "Distance of the microphones from the rotary speakers"})                                                     \
    X(kHornEq, "kx7_rot", "rot_eq", "Horn EQ", 127, 64, -1, 0, {}, {1, "Equalization of the upper horn"})              \
    X(kMidReflections, "kx7_rot", "rot_mr", "Mid Reflections", 127, 64, -1, 0, {},                                     \
      {2, "The amount of reflections that happen in the middle of the stereo field"})                                  \
    X(kDopplerIntensity, "kx7_rot", "rot_di", "Doppler Intensity", 127, 64, -1, 0, {},                                 \
      {2, "The amount of Doppler effect, mostly due to distance of the Rotary cabinet from the walls in a "            \
          "room"})                                                                                                     \
    X(kDryLeak, "kx7_rot", "rot_dl", "Dry Leak", 127, 0, -1, 0, {},                                                    \
      {2, "The amount of dry signal that leaks through the speakers and is not affected by the rotating "              \
          "effect"})                                                                                                   \
    X(kBassPort, "kx7_rot", "rot_bp", "Bass Port", 127, 0, -1, 0, {},                                                  \
      {2, "The amount of bass frequencies coming from the bass port and picked up by the microphones"})                \
    X(kTubeFeedback, "kx7_rot", "rot_fb", "Tube Feedback", 127, 0, -1, 0, {},                                          \
      {2, "This parameter adjusts the amount of feedback between the speakers and the tube circuitry. This "           \
          "mostly happens when the amp is set at a very high volume and tends to fatten the sound a bit... "           \
          "or a lot! Anyhow, be careful with this parameter!"})                                                        \
    X(kStopPosition, "kx7_rot", "rot_sp", "Stop Position", 127, 0, -1, 0, {Unit::degrees, 360.0f},                     \
      {2, "The preferred position where the horn should stop when the Front Stop option is enabled"})                  \
    X(kNoises, "kx7_rot", "rot_nl", "Noises", 127, 0, -1, 0, {},                                                       \
      {2, "Adjusts the level of the mechanical noises (the relay click and the wind over the microphones)"})           \
    X(kMemphisStyle, "kx7_rot", "rot_ms", "Memphis Style", 1, 0, -1, 0, {},                                            \
      {1, "This totally unplugs the bass rotor which remains still even though the upper horn is rotating"})           \
    X(kFrontStop, "kx7_rot", "rot_br", "Front Stop", 1, 1, -1, 0, {},                                                  \
      {1, "This activates a special condition that tries to stop both rotors in a sweet spot when the "                \
          "brake is engaged"})                                                                                         \
    X(kReverbLevel, "efx_rev", "rev_lv", "Level", 127, 26, 91, 1, {}, {0, "Level of the reverberation"})               \
    X(kReverbDecay, "efx_rev", "rev_dc", "Decay", 127, 64, -1, 0, {}, {3, "Overall decay of the reverberation"})       \
    X(kReverbDamp, "efx_rev", "rev_dm", "Damp", 127, 64, -1, 0, {},                                                    \
      {3, "Reverb damping, simulates the material of the reflecting surfaces"})                                        \
    X(kReverbDiffusion, "efx_rev", "rev_df", "Diffusion", 127, 64, -1, 0, {},                                          \
      {3, "Reverb diffusion, can vary from a number of bouncing delays to a very smooth reverberation"})               \
    X(kReverbPreDelay, "efx_rev", "rev_pd", "Pre-Delay", 127, 30, -1, 0, {},                                           \
      {3, "Delay time between the dry sound and the start of the reverberation"})                                      \
    X(kReverbRoomSize, "efx_rev", "rev_sz", "Room Size", 127, 64, -1, 0, {},                                           \
      {3, "Simulates the size of the reverberating room, from a small cabin to a huge tunnel"})                        \
    X(kReverbHighShelf, "efx_rev", "rev_hs", "High Shelf", 127, 20, -1, 0, {},                                         \
      {3, "Cuts the high frequencies of the input signal"})                                                            \
    X(kReverbLowShelf, "efx_rev", "rev_ls", "Low Shelf", 127, 100, -1, 0, {},                                          \
      {3, "Cuts the low frequencies of the input signal"})

// Indices into FxParams, for code that dispatches on a parameter. Each is
// the index of the chain input the parameter's values go to.
enum ParamIndex
{
#define ZEL_PARAM_INDEX(index, ...) index = ChainInput::index,
    ZEL_PARAMETERS(ZEL_PARAM_INDEX)
#undef ZEL_PARAM_INDEX
};

inline constexpr FxParam FxParams[] = {
#define ZEL_PARAM_ROW(index, ...) {__VA_ARGS__},
    ZEL_PARAMETERS(ZEL_PARAM_ROW)
#undef ZEL_PARAM_ROW
};

constexpr int kNumParams = static_cast<int>(sizeof(FxParams) / sizeof(FxParams[0]));

namespace detail
{
inline constexpr ParamIndex kRowIndices[] = {
#define ZEL_PARAM_ROW_INDEX(index, ...) index,
    ZEL_PARAMETERS(ZEL_PARAM_ROW_INDEX)
#undef ZEL_PARAM_ROW_INDEX
};

constexpr bool RowsFollowTheChainInputs()
{
    for (int i = 0; i < kNumParams; ++i)
        if (kRowIndices[i] != i)
            return false;
    return kNumParams == ChainInput::kCount;
}
} // namespace detail
#undef ZEL_PARAMETERS

static_assert(detail::RowsFollowTheChainInputs(), "row i of the table feeds chain input i");
constexpr int kNumGroups = 7;

extern const ParamGroupName ParamGroupNames[kNumGroups];

constexpr bool IsSwitch(const FxParam& p)
{
    return p.maxValue == 1;
}

// The edit panel shows every parameter without a control of its own on the main panel.
constexpr bool IsOnEditPanel(const FxParam& p)
{
    return p.mainPanel == 0;
}

// Index of the row whose id equals the given text exactly, or -1.
int FindParamIndex(const char* id);

// Row of ParamGroupNames whose group equals the given text exactly, or -1.
int FindGroupIndex(const char* group);
} // namespace NALU52param
