#pragma once

#include <juce_core/juce_core.h>

// The user's manual that ships with the plug-in: inside the VST3 and LV2
// bundles and in the documentation folder of each install. The build lays
// it out as these names say.
namespace LocalManual
{
constexpr const char* kFolder = "manual";
constexpr const char* kEntryPage = "index.html";
// The page beside the entry page that forwards to the troubleshooting and
// questions section.
constexpr const char* kTroubleshootingPage = "troubleshooting.html";

// The documentation folders of the Linux installs, system before user; none
// elsewhere, where the manual sits beside the program.
juce::Array<juce::File> InstalledDocFolders();

// The entry page nearest the running module (the plug-in's shared library
// or the app), then in the documentation folders; File() when there is none.
juce::File Find();

// The same search from a given module file and list of folders.
juce::File FindFrom(const juce::File& module, const juce::Array<juce::File>& docFolders);
} // namespace LocalManual
