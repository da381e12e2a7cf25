// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the test programs of the AddressSanitizer build only (cmake/EditorTargets.cmake).
//
// MLT 7.12 loses a few blocks of its own each time its modules and chains are used. The FFmpeg
// module (libmltavformat), in functions that have no names in its library: the media reader
// leaves each decoder's context (closed with avcodec_close, never freed) and, when it opens its
// file twice, its first two packet queues; the FFmpeg filter bridge leaves the property list of
// its scaling step at each set-up. The resampling and pitch filters (libmltresample,
// libmltrubberband) close without closing their service, which keeps the service's own block
// and its property list. A chain (MLT's time remapping) never closes the list of its source's
// parameters; it closes without letting its source go either, but that our code does for it
// (render::setChainSource), so a chain's source kept past the chain's close is ours to report. A
// suppression could only name the allocating functions themselves, which our own code calls too
// (a codec context, a property list) or its readers and filters go through (a filter's maker),
// and would hide our leaks with theirs. These stand-ins take the calls, hand them on, and mark
// as known only the blocks made by a call that comes from inside the FFmpeg module or from the
// chain's setting of its source; a resampling or pitch filter closed for good lets its service
// go, as MLT forgets to. Marking never reaches past MLT's own blocks (the check counts whatever
// a marked block points to as live): the leak check still reports every block our code loses,
// a reader, filter (of those kinds too), chain or property list of ours, a chain's source our
// code did not let go and what we hung on it, included. editorReleaseLibraryCaches lets MLT's
// cache of open media readers go before the check, which would otherwise hide a media reader we
// lost.

#include "support/KnownLibraryLeaks.h"

#include <dlfcn.h>
#include <link.h>
#include <framework/mlt.h>
#include <framework/mlt_version.h>
#include <libavcodec/version_major.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstring>

#define EDITOR_TEXT(x) #x
#define EDITOR_SONAME(name, major) "lib" name ".so." EDITOR_TEXT(major)

namespace {

// The library's own `name`, looked up in the library (already loaded by whoever calls it; MLT
// loads FFmpeg with its modules, out of the program's sight).
template <typename Function>
Function next(const char* library, const char* name)
{
    void* loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    return reinterpret_cast<Function>(loaded ? dlsym(loaded, name) : nullptr);
}

const char* const kMlt = EDITOR_SONAME("mlt-7", LIBMLT_VERSION_MAJOR);

// The code at `address` is in the MLT module whose file name ends in `module`.
bool isIn(const void* address, const char* module)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return false;
    const size_t length = std::strlen(info.dli_fname);
    const size_t suffix = std::strlen(module);
    return length >= suffix && std::strcmp(info.dli_fname + length - suffix, module) == 0;
}

// The code at `address` is inside the exported function `name` (by the function's size too: the
// nearest name before an address may be another function's that has none).
bool isInFunction(const void* address, const char* name)
{
    Dl_info info{};
    ElfW(Sym)* symbol = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) == 0 || !info.dli_sname || !symbol
        || std::strcmp(info.dli_sname, name) != 0)
        return false;
    const auto start = reinterpret_cast<uintptr_t>(info.dli_saddr);
    const auto at = reinterpret_cast<uintptr_t>(address);
    return at >= start && at < start + symbol->st_size;
}

template <typename Block>
Block known(Block block, const void* caller, const char* module)
{
    if (block && isIn(caller, module))
        __lsan_ignore_object(block);
    return block;
}

}  // namespace

extern "C" void* avcodec_alloc_context3(const void* codec)
{
    static const auto real =
        next<void* (*)(const void*)>(EDITOR_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), "avcodec_alloc_context3");
    return known(real(codec), __builtin_return_address(0), "/mlt-7/libmltavformat.so");
}

extern "C" mlt_deque mlt_deque_init()
{
    static const auto real = next<mlt_deque (*)()>(kMlt, "mlt_deque_init");
    return known(real(), __builtin_return_address(0), "/mlt-7/libmltavformat.so");
}

extern "C" mlt_properties mlt_properties_new()
{
    static const auto real = next<mlt_properties (*)()>(kMlt, "mlt_properties_new");
    const void* caller = __builtin_return_address(0);
    const mlt_properties list = real();
    // A chain's list of its source's parameters, which the chain never closes.
    if (list && isInFunction(caller, "mlt_chain_set_source"))
        __lsan_ignore_object(list);
    return known(list, caller, "/mlt-7/libmltavformat.so");
}

extern "C" void editorReleaseLibraryCaches()
{
    // MLT's caches by name (of open media readers among them), when MLT is loaded; each
    // reader's files are closed as its cache goes.
    const auto global = next<mlt_properties (*)()>(kMlt, "mlt_global_properties");
    const auto setData = next<int (*)(mlt_properties, const char*, void*, int, mlt_destructor, mlt_serialiser)>(
        kMlt, "mlt_properties_set_data");
    if (global && setData && global())
        setData(global(), "caches", nullptr, 0, nullptr, nullptr);
}

extern "C" void mlt_filter_close(mlt_filter filter)
{
    static const auto real = next<void (*)(mlt_filter)>(kMlt, "mlt_filter_close");
    static const auto references = next<int (*)(mlt_properties)>(kMlt, "mlt_properties_ref_count");
    // The last reference: this close ends the filter. The resampling and pitch filters' own
    // close frees only their private state, where MLT's would close the service too: theirs runs
    // here, then MLT's, which closes the service for a filter without a close of its own.
    if (filter && filter->close && references(MLT_FILTER_PROPERTIES(filter)) <= 1) {
        const auto close = reinterpret_cast<const void*>(filter->close);
        if (isIn(close, "/mlt-7/libmltresample.so") || isIn(close, "/mlt-7/libmltrubberband.so")) {
            filter->close(filter);
            filter->close = nullptr;
        }
    }
    real(filter);
}
