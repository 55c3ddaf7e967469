/*
 * Works out which file a path really leads to, refuses what should not be read or written, and
 * replaces output files by way of a temporary one. Resolved and KindAt exist once per platform,
 * and the public functions are built on them: ReplaceFile starts from OutputFile, which like
 * InputFile resolves first and then judges the kind. An empty result from Resolved means that the
 * links could not be followed to an end.
 */
#include "PathChecks.h"

#include "ToolError.h"

#include <optional>

#if !JUCE_WINDOWS
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelrender
{
namespace
{
// What stands at a resolved path. The Windows KindAt does not tell special files apart and never
// gives special.
enum class Kind
{
    missing,
    regular,
    folder,
    special
};

[[noreturn]] void Fail(const juce::String& path, const char* why, ExitCode code)
{
    throw ToolError((path + ": " + why).toStdString(), code);
}

#if JUCE_WINDOWS
// Always holds a value here; the optional is there to match the other platforms' version.
std::optional<juce::File> Resolved(const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path).getLinkedTarget();
}

Kind KindAt(const juce::File& file)
{
    if (file.isDirectory())
        return Kind::folder;
    return file.existsAsFile() ? Kind::regular : Kind::missing;
}
#else
// Empty on failure, with errno left as realpath set it, which Resolved reads. Given a null buffer,
// realpath allocates the result, so it must be freed here.
std::string RealPath(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return {};
    std::string result(real);
    std::free(real);
    return result;
}

// The file the system reaches under `path`: links followed to their end and
// ".." taken after them. Where nothing is yet, the name in its real folder;
// a dangling link leads to where it points. Nothing for a loop of links.
std::optional<juce::File> Resolved(const juce::String& path)
{
    constexpr int kMostLinks = 40; // the system's own limit is of this size
    // Made absolute so that the search for the last "/" below always finds one.
    std::string p = path.toStdString();
    if (p.empty() || p.front() != '/')
        p = juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString() + "/" + p;
    for (int hops = 0; hops < kMostLinks; ++hops)
    {
        if (const std::string real = RealPath(p); !real.empty())
            return juce::File(real);
        // Must come before any other system call, which could change errno.
        if (errno == ELOOP)
            return std::nullopt;
        const auto slash = p.find_last_of('/');
        // For "/name" the slash is at 0 and the cut would be empty, so the root is named outright.
        const std::string folder = slash == 0 ? "/" : p.substr(0, slash);
        struct stat info;
        // lstat looks at the link itself; stat would follow a dangling link and fail.
        if (lstat(p.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        {
            char target[PATH_MAX];
            const ssize_t length = readlink(p.c_str(), target, sizeof(target) - 1);
            if (length <= 0)
                return std::nullopt;
            // readlink does not end the text with a null; the buffer size passed above leaves room
            // for this one.
            target[length] = '\0';
            // A relative target counts from the link's folder: /a/b pointing to c/d continues as
            // /a/c/d.
            p = target[0] == '/' ? std::string(target) : folder + "/" + target;
            continue;
        }
        const std::string realFolder = RealPath(folder);
        return juce::File(realFolder.empty() ? p : realFolder + "/" + p.substr(slash + 1));
    }
    return std::nullopt;
}

Kind KindAt(const juce::File& file)
{
    struct stat info;
    // Any failure of stat counts as missing, whatever its cause.
    if (stat(file.getFullPathName().toRawUTF8(), &info) != 0)
        return Kind::missing;
    if (S_ISREG(info.st_mode))
        return Kind::regular;
    return S_ISDIR(info.st_mode) ? Kind::folder : Kind::special;
}
#endif
} // namespace

juce::File InputFile(const juce::String& path)
{
    const auto file = Resolved(path);
    if (!file.has_value())
        Fail(path, "its links go round in a loop", ExitCode::Input);
    switch (KindAt(*file))
    {
    case Kind::regular: return *file;
    case Kind::missing: Fail(path, "no such file", ExitCode::Input);
    case Kind::folder: Fail(path, "is a folder, not a file", ExitCode::Input);
    case Kind::special: break;
    }
    // Fail does not return, so neither this path nor the cases above need a return value.
    Fail(path, "is not a regular file (a FIFO, device or socket is not read)", ExitCode::Input);
}

juce::File OutputFile(const juce::String& path)
{
    const auto file = Resolved(path);
    if (!file.has_value())
        Fail(path, "cannot be written: its links go round in a loop", ExitCode::Output);
    switch (KindAt(*file))
    {
    case Kind::regular:
    // A missing file is fine for output. Whether its folder exists is not tested here; ReplaceFile
    // finds out when it opens the temporary file.
    case Kind::missing: return *file;
    case Kind::folder: Fail(path, "cannot be written: it is a folder", ExitCode::Output);
    case Kind::special: break;
    }
    Fail(path, "cannot be written: it is not a regular file", ExitCode::Output);
}

bool SameFile(const juce::String& a, const juce::String& b)
{
    const auto first = Resolved(a);
    const auto second = Resolved(b);
    if (!first.has_value() || !second.has_value())
        return false; // a loop is refused on its own
    if (*first == *second)
        return true;
    // Different resolved paths can still be one file through hard links, but only if both exist.
    if (!first->existsAsFile() || !second->existsAsFile())
        return false;
        // Hard links: one file under two names.
#if JUCE_WINDOWS
    return first->getFileIdentifier() == second->getFileIdentifier()
           && first->getVolumeSerialNumber() == second->getVolumeSerialNumber();
#else
    // Inode numbers repeat across file systems, so the device must match too.
    struct stat x, y;
    return stat(first->getFullPathName().toRawUTF8(), &x) == 0 && stat(second->getFullPathName().toRawUTF8(), &y) == 0
           && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
#endif
}

void ReplaceFile(const juce::String& path, const std::function<bool(juce::FileOutputStream&)>& write)
{
    // The resolved target is what gets replaced, so a link named by path stays a link.
    const juce::File target = OutputFile(path);
    const juce::TemporaryFile scratch(target, juce::TemporaryFile::useHiddenFile); // deleted when it goes
    {
        // The inner block closes the stream before the temporary file is moved over the target,
        // which Windows would refuse for an open file.
        juce::FileOutputStream out(scratch.getFile());
        if (out.failedToOpen())
            Fail(path, "cannot be written", ExitCode::Output);
        if (!write(out))
            Fail(path, "write failed", ExitCode::Output);
        // Buffered data may fail only when it reaches the disk, so the status is read after the
        // flush.
        out.flush();
        if (out.getStatus().failed())
            Fail(path, "write failed", ExitCode::Output);
    }
    if (!scratch.overwriteTargetFileWithTemporary())
        Fail(path, "cannot be written", ExitCode::Output);
}
} // namespace zelrender
