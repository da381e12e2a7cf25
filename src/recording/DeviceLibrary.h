// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

extern "C" {
#include <libavdevice/avdevice.h>
}

namespace recording {

// FFmpeg's libavdevice, loaded when a capture device is first listed or opened instead of with
// the program: with libavfilter and the system's sound, camera and display libraries it brings
// some sixty libraries that every start would otherwise map and relocate.
class DeviceLibrary {
public:
    // The library, loaded and its inputs made known to FFmpeg on the first call (any thread);
    // null when it cannot be loaded (the reason is logged), and then FFmpeg knows no devices.
    static const DeviceLibrary* instance();

    // avdevice_list_input_sources of `format`'s sources, without options.
    int listInputSources(const AVInputFormat* format, AVDeviceInfoList** list) const;
    // avdevice_free_list_devices.
    void freeDeviceList(AVDeviceInfoList** list) const;

private:
    DeviceLibrary() = default;

    decltype(&avdevice_list_input_sources) _listInputSources = nullptr;
    decltype(&avdevice_free_list_devices) _freeDeviceList = nullptr;
};

}  // namespace recording
