// The LV2 entry point, around the framework's own. LV2 hosts call activate
// to have the plug-in forget what it has processed so far: Ardour, for one,
// runs a new instance for a cycle to measure its latency, then deactivates
// and activates it before the real work. The framework's wrapper ignores
// activate, so that LV2 sessions would start with rotors and reverb already
// moving while the VST3 starts fresh. Built into the LV2 plug-in only, where
// the framework's entry point is renamed to framework_lv2_descriptor.

#include "../PluginProcessor.h"

#include <lv2/core/lv2.h>

#include <map>
#include <mutex>

// lv2.h has declared framework_lv2_descriptor under the renaming macro;
// from here on the name is the standard entry point again.
#undef lv2_descriptor

namespace
{
const LV2_Descriptor* framework = nullptr;
LV2_Descriptor descriptor;

// Instantiation, activation and cleanup are never called concurrently with
// each other for one instance, but hosts may run several instances on
// several threads.
std::mutex processorsLock;
std::map<LV2_Handle, ZelRotaryAudioProcessor*> processors;

LV2_Handle Instantiate(const LV2_Descriptor*, double rate, const char* bundle, const LV2_Feature* const* features)
{
    const LV2_Handle instance = framework->instantiate(framework, rate, bundle, features);
    if (instance != nullptr)
    {
        const std::lock_guard<std::mutex> lock(processorsLock);
        processors[instance] = ZelRotaryAudioProcessor::LastCreatedOnThisThread();
    }
    return instance;
}

void Activate(LV2_Handle instance)
{
    framework->activate(instance);
    ZelRotaryAudioProcessor* processor = nullptr;
    {
        const std::lock_guard<std::mutex> lock(processorsLock);
        const auto found = processors.find(instance);
        if (found != processors.end())
            processor = found->second;
    }
    if (processor != nullptr)
        processor->ForgetHistory();
}

void Cleanup(LV2_Handle instance)
{
    {
        const std::lock_guard<std::mutex> lock(processorsLock);
        processors.erase(instance);
    }
    framework->cleanup(instance);
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    static const bool ready = [] {
        framework = framework_lv2_descriptor(0);
        if (framework == nullptr)
            return false;
        descriptor = *framework;
        descriptor.instantiate = Instantiate;
        descriptor.activate = Activate;
        descriptor.cleanup = Cleanup;
        return true;
    }();
    return index == 0 && ready ? &descriptor : nullptr;
}
