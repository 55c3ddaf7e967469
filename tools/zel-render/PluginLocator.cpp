/*
 * Looks for ZelRotary.vst3 in the platform's standard VST3 folders and returns the full path of
 * the first one found. If none has it, the error lists the folders searched and names the option
 * that gives a path directly.
 */
#include "PluginLocator.h"

#include "ToolError.h"

namespace zelrender
{
namespace
{
constexpr const char* kBundleName = "ZelRotary.vst3";
}

juce::Array<juce::File> StandardVst3Folders()
{
#if JUCE_WINDOWS
    // The second argument is the fallback for when the variable is not set.
    const auto commonFiles =
        juce::SystemStats::getEnvironmentVariable("CommonProgramFiles", "C:\\Program Files\\Common Files");
    return {juce::File(commonFiles).getChildFile("VST3")};
#elif JUCE_MAC
    // Order decides: the user's own folder comes before the system-wide one, so a copy there wins.
    return {juce::File("~/Library/Audio/Plug-Ins/VST3"), juce::File("/Library/Audio/Plug-Ins/VST3")};
#else
    return {juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".vst3"),
            juce::File("/usr/local/lib/vst3"), juce::File("/usr/lib/vst3")};
#endif
}

juce::String FindInstalledBundle()
{
    juce::StringArray searched;
    for (const auto& folder : StandardVst3Folders())
    {
        const juce::File bundle = folder.getChildFile(kBundleName);
        // Presence is enough here; whether the bundle loads shows when HostedPlugin opens it.
        if (bundle.exists())
            return bundle.getFullPathName();
        searched.add(folder.getFullPathName());
    }
    throw ToolError(("no " + juce::String(kBundleName) + " installed in " + searched.joinIntoString(", ")
                     + "; give --plugin <path/to/ZelRotary.vst3>")
                        .toStdString(),
                    ExitCode::Plugin);
}
} // namespace zelrender
