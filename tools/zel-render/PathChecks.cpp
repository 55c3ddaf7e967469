#include "PathChecks.h"

#include "ToolError.h"

#if !JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace zelrender
{
namespace
{
enum class Kind
{
    missing,
    regular,
    folder,
    special
};

// What is at `file`, following links.
Kind KindAt(const juce::File& file)
{
#if JUCE_WINDOWS
    if (file.isDirectory())
        return Kind::folder;
    return file.existsAsFile() ? Kind::regular : Kind::missing;
#else
    struct stat info;
    if (stat(file.getFullPathName().toRawUTF8(), &info) != 0)
        return Kind::missing;
    if (S_ISREG(info.st_mode))
        return Kind::regular;
    return S_ISDIR(info.st_mode) ? Kind::folder : Kind::special;
#endif
}

juce::File At(const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

[[noreturn]] void Fail(const juce::String& path, const char* why, ExitCode code)
{
    throw ToolError((path + ": " + why).toStdString(), code);
}
} // namespace

juce::File InputFile(const juce::String& path)
{
    const juce::File file = At(path);
    switch (KindAt(file))
    {
    case Kind::regular: return file;
    case Kind::missing: Fail(path, "no such file", ExitCode::Input);
    case Kind::folder: Fail(path, "is a folder, not a file", ExitCode::Input);
    case Kind::special: break;
    }
    Fail(path, "is not a regular file (a FIFO, device or socket is not read)", ExitCode::Input);
}

juce::File OutputFile(const juce::String& path)
{
    const juce::File target = At(path).getLinkedTarget();
    switch (KindAt(target))
    {
    case Kind::regular:
    case Kind::missing: return target;
    case Kind::folder: Fail(path, "cannot be written: it is a folder", ExitCode::Output);
    case Kind::special: break;
    }
    Fail(path, "cannot be written: it is not a regular file", ExitCode::Output);
}
} // namespace zelrender
