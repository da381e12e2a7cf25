// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the test programs of the ThreadSanitizer build only (cmake/EditorTargets.cmake).
//
// QProcess starts a program from a child that shares the test program's memory until the
// program is executed (clone with CLONE_VM). The sanitizer's own clone takes every child for a
// forked process and, in it, turns its checks off for the thread that called clone; as the
// memory is shared, that turns them off in the test program itself, for good: from the first
// program a test starts on, the main thread's memory accesses, locks and atomics were neither
// checked nor seen, which hid races and made ordered accesses on other threads look like races.
// Such a child runs only Qt's code up to the program's execution, so it is started without the
// sanitizer's bookkeeping; every other clone still goes through the sanitizer.

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...) noexcept
{
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto sanitized = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    static const auto system = reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD), "clone"));
    va_list rest;
    va_start(rest, argument);
    auto* parentThread = va_arg(rest, pid_t*);
    auto* threadStorage = va_arg(rest, void*);
    auto* childThread = va_arg(rest, pid_t*);
    va_end(rest);
    const Clone start = (flags & CLONE_VM) ? system : sanitized;
    return start(function, stack, flags, argument, parentThread, threadStorage, childThread);
}
