#include "BoundedFile.h"

#if JUCE_WINDOWS
#include <memory>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace BoundedFile
{
#if JUCE_WINDOWS
// Windows puts no FIFOs or devices under an ordinary path; the stream
// reads at most one byte past the limit, so that growth is seen.
bool Read(const juce::File& file, size_t maxBytes, juce::MemoryBlock& destination)
{
    destination.reset();
    if (!file.existsAsFile())
        return false;
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return false;
    juce::MemoryOutputStream out(destination, false);
    const auto copied = out.writeFromInputStream(in, static_cast<juce::int64>(maxBytes) + 1);
    out.flush();
    if (copied < 0 || static_cast<size_t>(copied) > maxBytes)
    {
        destination.reset();
        return false;
    }
    destination.setSize(static_cast<size_t>(copied));
    return true;
}
#else
namespace
{
class Descriptor
{
public:
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    const int fd;
};
} // namespace

bool Read(const juce::File& file, size_t maxBytes, juce::MemoryBlock& destination)
{
    destination.reset();
    // Non-blocking, so that opening a FIFO with no writer returns at once;
    // what it is comes from the open descriptor, not from the name, which
    // could be swapped in between.
    const Descriptor fd(::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info
    {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0
        || static_cast<unsigned long long>(info.st_size) > maxBytes)
        return false;

    // The size is read again through the reads: the file may change.
    destination.setSize(maxBytes + 1);
    size_t total = 0;
    for (;;)
    {
        const auto n = ::read(fd.get(), static_cast<char*>(destination.getData()) + total, maxBytes + 1 - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            destination.reset();
            return false;
        }
        if (n == 0)
            break;
        total += static_cast<size_t>(n);
        if (total > maxBytes)
        {
            destination.reset();
            return false;
        }
    }
    destination.setSize(total);
    return true;
}
#endif
} // namespace BoundedFile
