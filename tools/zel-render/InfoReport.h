#pragma once

#include <juce_core/juce_core.h>

namespace zelrender
{
class HostedPlugin;

// The grep-friendly description printed by --info, one fact per line:
//   name "ZelRotary"
//   layout stereo->stereo accepted
//   program 0 "Init"
//   param 1 veq_vol "Volume" default=0.503937006 default_int=64 value=... value_int=64 text="0.50"
// The identity and bus layouts must be printed before the plug-in is
// prepared (layouts can only be queried while it is inactive); programs and
// parameters after the setup, so that they show the restored values.
void PrintIdentityAndLayouts(HostedPlugin& plugin);
void PrintProgramsAndParameters(HostedPlugin& plugin);
// "latency <frames>", as the plug-in reports it at --rate.
void PrintLatency(int frames);
} // namespace zelrender
