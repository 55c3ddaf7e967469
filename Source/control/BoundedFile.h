#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Reads a file from the user folder as untrusted input: a user can put
// anything under the expected name, so only a regular file of at most
// maxBytes is read. A link to a regular file is followed; a FIFO, a device
// or a socket is refused without waiting for it, and a file that grows
// while it is read is refused once it passes the limit.
namespace BoundedFile
{
// True with the whole content in `destination`; false (and `destination`
// empty) for a missing, special, unreadable or larger file.
bool Read(const juce::File& file, size_t maxBytes, juce::MemoryBlock& destination);
} // namespace BoundedFile
