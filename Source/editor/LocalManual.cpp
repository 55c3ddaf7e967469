#include "LocalManual.h"

namespace LocalManual
{
namespace
{
// Where the manual sits relative to a folder above the module: a VST3
// bundle's Contents (the library is in Contents/<architecture>), an LV2
// bundle or the Windows program folder, and an install prefix above bin/.
constexpr const char* kBesideModule[] = {"Resources/manual", "manual", "share/doc/zelrotary/manual"};
// Contents/<architecture>/library: two folders up reach the bundle.
constexpr int kLevelsUp = 2;

juce::File EntryIn(const juce::File& folder)
{
    const auto page = folder.getChildFile(kEntryPage);
    return page.existsAsFile() ? page : juce::File();
}
} // namespace

juce::Array<juce::File> InstalledDocFolders()
{
#if JUCE_LINUX || JUCE_BSD
    // The tarball's installer writes under XDG_DATA_HOME, ~/.local/share by default.
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto dataHome = juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", "");
    const auto userData =
        juce::File::isAbsolutePath(dataHome) ? juce::File(dataHome) : home.getChildFile(".local/share");
    return {juce::File("/usr/share/doc/zelrotary/manual"), juce::File("/usr/local/share/doc/zelrotary/manual"),
            userData.getChildFile("doc/zelrotary/manual")};
#else
    return {};
#endif
}

juce::File Find()
{
    return FindFrom(juce::File::getSpecialLocation(juce::File::currentExecutableFile), InstalledDocFolders());
}

juce::File FindFrom(const juce::File& module, const juce::Array<juce::File>& docFolders)
{
    auto folder = module.getParentDirectory();
    for (int level = 0; level < kLevelsUp && folder != folder.getParentDirectory(); ++level)
    {
        for (const char* relative : kBesideModule)
            if (const auto page = EntryIn(folder.getChildFile(relative)); page != juce::File())
                return page;
        folder = folder.getParentDirectory();
    }
    for (const auto& docFolder : docFolders)
        if (const auto page = EntryIn(docFolder); page != juce::File())
            return page;
    return {};
}
} // namespace LocalManual
