/*
 * Loads a VST3 bundle into a live plug-in instance and maps between its parameters and the rows of
 * the parameter table. The constructor works in a fixed order: find the bundle, scan it for
 * plug-in types, create the first one, then compare its leading parameters with the table by name.
 * Each of these steps throws a ToolError with ExitCode::Plugin on failure, so a finished object
 * has an instance and the index mapping can rely on matching names.
 */
#include "HostedPlugin.h"

#include "params/ParamTables.h"
#include "ParameterSetting.h"
#include "ToolError.h"

namespace zelrender
{
namespace
{
constexpr double kLoadRate = 44100.0;
constexpr int kLoadBlock = 512;

// The file the VST3 format loads from a bundle. JUCE's Windows host takes
// only the module inside the bundle folder; elsewhere it takes the folder.
juce::File ModuleOf(const juce::File& bundle)
{
#if JUCE_WINDOWS
    // For a folder X.vst3 this gives X.vst3/Contents/x86_64-win/X.vst3; a bundle that is a single
    // file is passed on unchanged.
    if (bundle.isDirectory())
        return bundle.getChildFile("Contents").getChildFile("x86_64-win").getChildFile(bundle.getFileName());
#endif
    return bundle;
}
} // namespace

HostedPlugin::HostedPlugin(const juce::String& bundlePath)
{
    // An absolute bundlePath replaces the working directory here, so both kinds of path work.
    const juce::File bundle = juce::File::getCurrentWorkingDirectory().getChildFile(bundlePath);
    if (!bundle.exists())
        throw ToolError((bundlePath + ": no such plug-in bundle").toStdString(), ExitCode::Plugin);

    formats.addFormat(new juce::VST3PluginFormat());
    juce::OwnedArray<juce::PluginDescription> types;
    formats.getFormat(0)->findAllTypesForFile(types, ModuleOf(bundle).getFullPathName());
    if (types.isEmpty())
        throw ToolError((bundlePath + ": no VST3 plug-in could be loaded from it").toStdString(), ExitCode::Plugin);
    // Copied, because types and its entries are gone when the constructor ends.
    description = *types[0];

    juce::String error;
    instance = formats.createPluginInstance(description, kLoadRate, kLoadBlock, error);
    if (instance == nullptr)
        throw ToolError((bundlePath + ": the plug-in could not be created: " + error).toStdString(), ExitCode::Plugin);

    CheckParameterNames();
}

HostedPlugin::~HostedPlugin() = default;

juce::AudioProcessorParameter& HostedPlugin::TableParameter(int tableIndex)
{
    // tableIndex must lie in 0..kNumParams-1; CheckParameterNames has made sure that these exist.
    return *instance->getParameters()[tableIndex];
}

int HostedPlugin::TableIndexOf(const juce::AudioProcessorParameter& parameter)
{
    const int index = parameter.getParameterIndex();
    return index < NALU52param::kNumParams ? index : -1;
}

void HostedPlugin::CheckParameterNames() const
{
    const auto& params = instance->getParameters();
    // The count comes first so that params[i] below is valid. Extra parameters are accepted and
    // get -1 from TableIndexOf.
    if (params.size() < NALU52param::kNumParams)
        throw ToolError(("the plug-in has " + juce::String(params.size()) + " parameters, fewer than the "
                         + juce::String(NALU52param::kNumParams) + " of the parameter table")
                            .toStdString(),
                        ExitCode::Plugin);

    for (int i = 0; i < NALU52param::kNumParams; ++i)
    {
        const juce::String name = params[i]->getName(1024);
        if (name != TableName(i))
            throw ToolError(("parameter " + juce::String(i) + " of the plug-in is \"" + name
                             + "\", the parameter table expects \"" + TableName(i) + "\" (" + TableId(i)
                             + "); is this the matching build?")
                                .toStdString(),
                            ExitCode::Plugin);
    }
}
} // namespace zelrender
