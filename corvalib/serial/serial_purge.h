#pragma once

// Discarding what waits in a tty's buffers.
namespace corvalib {

enum class PurgeDirection { input, output, both };

// Drops the bytes the kernel holds in the given direction; 0 or errno.
int purgeKernelBuffers(int fd, PurgeDirection direction);

} // namespace corvalib
