// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        _descriptor = std::exchange(other._descriptor, -1);
    }
    return *this;
}

int FileDescriptor::close()
{
    if (_descriptor < 0)
        return 0;
    // Linux releases the descriptor even when close fails (EINTR included): never retried.
    const int closed = ::close(std::exchange(_descriptor, -1));
    return closed == 0 ? 0 : errno;
}
