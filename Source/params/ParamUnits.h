#pragma once

#include "ParamTables.h"

#include <cstddef>

namespace NALU52param
{
// A parameter's value in physical units as Latin-1 text, e.g. "0.77 Hz" for
// Horn Slow at 64/127. Shared by the edit panel and the generated manual.
void FormatQuantity(char* text, size_t size, const ValueUnit& unit, float v);
} // namespace NALU52param
