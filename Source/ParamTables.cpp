/*
 * Holds the constant rows that describe the parameters and the titles of their groups, with two
 * text lookups over them. A row's position is its identity: the processor creates its parameters
 * in this order, and code elsewhere indexes the same rows through ParamIndex. Both tables are
 * read-only, so the lookups need no locking or set-up call.
 */
#include "ParamTables.h"

#include <cstring>

namespace NALU52param
{
// Rows must stay in step with ParamIndex, since no check ties the two together: a swapped pair
// would compile and send values to the wrong setting. A missing row would be zero-filled, and its
// maxValue of 0 would then be a divisor in ToNormalisedValue. With maxValue 1, truncation gives 1
// only at full scale: 0.99 still reads as 0.
const FxParam FxParams[kNumParams] = {
    {"glb_byp", "glb_byp", "BYPASS", 1, 0, -1, 1},
    {"efx_veq", "veq_vol", "Volume", 127, 64, 7, 1},
    {"kx7_rot", "rot_sw", "Rotary ON/OFF", 1, 1, 85, 0},
    {"kx7_rot", "rot_sf", "Slow/Fast", 1, 0, 1, 1},
    {"kx7_rot", "rot_rs", "Run/Stop", 1, 0, 68, 1},
    {"kx7_rot", "rot_hs", "Horn Slow", 127, 64, -1, 0},
    {"kx7_rot", "rot_hf", "Horn Fast", 127, 64, -1, 0},
    {"kx7_rot", "rot_bs", "Bass Slow", 127, 64, -1, 0},
    {"kx7_rot", "rot_bf", "Bass Fast", 127, 64, -1, 0},
    {"kx7_rot", "rot_hu", "Horn Up", 127, 64, -1, 0},
    {"kx7_rot", "rot_hd", "Horn Down", 127, 64, -1, 0},
    {"kx7_rot", "rot_bu", "Bass Up", 127, 64, -1, 0},
    {"kx7_rot", "rot_bd", "Bass Down", 127, 64, -1, 0},
    {"kx7_rot", "rot_dr", "Drive", 127, 0, 76, 1},
    {"kx7_rot", "rot_bl", "Balance", 127, 64, -1, 0},
    {"kx7_rot", "rot_am", "Ambience", 127, 64, -1, 0},
    {"kx7_rot", "rot_cb", "Cabinet", 127, 64, -1, 0},
    {"kx7_rot", "rot_an", "Mic Angle", 127, 64, -1, 0},
    {"kx7_rot", "rot_ds", "Mic Distance", 127, 64, -1, 0},
    {"kx7_rot", "rot_eq", "Horn EQ", 127, 64, -1, 0},
    {"kx7_rot", "rot_mr", "Mid Reflections", 127, 64, -1, 0},
    {"kx7_rot", "rot_di", "Doppler Intensity", 127, 64, -1, 0},
    {"kx7_rot", "rot_dl", "Dry Leak", 127, 0, -1, 0},
    {"kx7_rot", "rot_bp", "Bass Port", 127, 0, -1, 0},
    {"kx7_rot", "rot_fb", "Tube Feedback", 127, 0, -1, 0},
    {"kx7_rot", "rot_sp", "Stop Position", 127, 0, -1, 0},
    {"kx7_rot", "rot_nl", "Noises", 127, 0, -1, 0},
    {"kx7_rot", "rot_ms", "Memphis Style", 1, 0, -1, 0},
    {"kx7_rot", "rot_br", "Front Stop", 1, 1, -1, 0},
    {"efx_rev", "rev_lv", "Level", 127, 26, 91, 1},
    {"efx_rev", "rev_dc", "Decay", 127, 64, -1, 0},
    {"efx_rev", "rev_dm", "Damp", 127, 64, -1, 0},
    {"efx_rev", "rev_df", "Diffusion", 127, 64, -1, 0},
    {"efx_rev", "rev_pd", "Pre-Delay", 127, 30, -1, 0},
    {"efx_rev", "rev_sz", "Room Size", 127, 64, -1, 0},
    {"efx_rev", "rev_hs", "High Shelf", 127, 20, -1, 0},
    {"efx_rev", "rev_ls", "Low Shelf", 127, 100, -1, 0},
};

const ParamGroupName ParamGroupNames[kNumGroups] = {
    {"kx7_set", "GENERATOR SETTINGS"}, {"kx7_dtr", "DRAWBAR TRIMS"},
    {"kx7_prc", "PERCUSSION SETTINGS"}, {"kx7_oth", "OTHER SETTINGS"},
    {"kx7_rot", "ROTARY SIMULATOR"},   {"efx_spr", "SPRING REVERB"},
    {"efx_rev", "DIGITAL REVERB"},
};

// The result doubles as a ParamIndex value: "rot_sf" matches row 3, which is kSlowFast. Case
// matters, and id must be a terminated string.
int FindParamIndex(const char* id)
{
    for (int i = 0; i < kNumParams; ++i)
        if (std::strcmp(FxParams[i].id, id) == 0)
            return i;
    return -1;
}

int FindGroupIndex(const char* group)
{
    for (int i = 0; i < kNumGroups; ++i)
        if (std::strcmp(ParamGroupNames[i].group, group) == 0)
            return i;
    // Reached even for groups used in FxParams: "glb_byp" and "efx_veq" have rows there but no
    // title here, so check the result before indexing.
    return -1;
}
} // namespace NALU52param
