#pragma once

// The chain and its stages process frames in chunks of at most this many:
// small enough for the chunk buffers to live on the stack, and far shorter
// than half of any reverb ring line (3960 slots or more), which the reverb
// reads ahead of its own writes.
constexpr int kChunkFrames = 64;
