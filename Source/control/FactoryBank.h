#pragma once

#include "ProgramRecord.h"

namespace ZelPrograms
{
// The factory programs, byte for byte the bank file the build generates from
// the preset list (plus the literal's terminator). The plug-in uses them
// whenever the user folder holds no valid bank of its own.
extern const char kFactoryBank[kBankFileSize + 1];
} // namespace ZelPrograms
