// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

// An open file or folder of the system's, closed when the object goes (or by close(), which says
// whether the close went well: a disk may report a failed write only then).
class FileDescriptor {
public:
    // Takes `descriptor` over; a negative one holds nothing.
    explicit FileDescriptor(int descriptor = -1) : _descriptor(descriptor) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(FileDescriptor&& other) noexcept : _descriptor(std::exchange(other._descriptor, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool valid() const { return _descriptor >= 0; }
    int get() const { return _descriptor; }
    // Closes the descriptor: 0, or the errno value of a failed close (the descriptor is gone
    // either way).
    int close();

private:
    int _descriptor;
};
