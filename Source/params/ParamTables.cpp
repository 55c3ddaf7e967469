#include "ParamTables.h"

#include "ParamValues.h"

#include <cstring>

namespace NALU52param
{
namespace
{
constexpr bool SameText(const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr bool IdsAreUnique()
{
    for (int i = 0; i < kNumParams; ++i)
        for (int j = i + 1; j < kNumParams; ++j)
            if (SameText(FxParams[i].id, FxParams[j].id))
                return false;
    return true;
}

// A value reaches a stage as the integer itself, so a continuous row must
// span exactly the stages' range.
constexpr bool RangesAreStageRanges()
{
    for (const auto& p : FxParams)
        if (p.maxValue != 1 && p.maxValue != kContinuousMax)
            return false;
    return true;
}

// Every parameter is described; each row of the edit panel has a tooltip and
// only those rows are in the help table; a speed or ramp time is shown with
// its law's constant.
constexpr bool EditPanelRowsAreDescribed()
{
    for (const auto& p : FxParams)
    {
        if (p.help.text == nullptr || (p.help.block != 0) != IsOnEditPanel(p) || p.help.block < 0
            || p.help.block > kHelpBlocks)
            return false;
        if (IsSwitch(p) && p.unit.unit != Unit::percent)
            return false;
        const bool scaled = p.unit.unit == Unit::hertz || p.unit.unit == Unit::seconds || p.unit.unit == Unit::degrees;
        if (scaled != (p.unit.scale > 0.0f))
            return false;
    }
    return true;
}
} // namespace

static_assert(kNumParams == 37, "the host knows the parameters by their index");
static_assert(IdsAreUnique(), "a parameter is also known by its id");
static_assert(RangesAreStageRanges());
static_assert(EditPanelRowsAreDescribed());

const ParamGroupName ParamGroupNames[kNumGroups] = {
    {"kx7_set", "GENERATOR SETTINGS"}, {"kx7_dtr", "DRAWBAR TRIMS"},    {"kx7_prc", "PERCUSSION SETTINGS"},
    {"kx7_oth", "OTHER SETTINGS"},     {"kx7_rot", "ROTARY SIMULATOR"}, {"efx_spr", "SPRING REVERB"},
    {"efx_rev", "DIGITAL REVERB"},
};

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
    return -1;
}
} // namespace NALU52param
