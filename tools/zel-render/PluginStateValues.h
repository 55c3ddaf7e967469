#pragma once

#include "params/ParamTables.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

namespace zelrender
{
// The plug-in's own parameter values, read from the state block a VST3 host
// gets from it. The host's view of parameters the plug-in changed itself
// (program recall, MIDI) lags behind; the state is the plug-in's truth.
// hostState is what AudioPluginInstance::getStateInformation returns.
std::optional<std::array<float, NALU52param::kNumParams>> ReadPluginValues(const juce::MemoryBlock& hostState);
} // namespace zelrender
