// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/DeviceLibrary.h"

#include "model/core/GlobalData.h"

#include <QLibrary>

#include <memory>

namespace recording {

// Resolves three libavdevice functions at run time on the first call, registers the devices and
// keeps the outcome for the whole process. A failure is kept too, so later calls return null
// without another try. The other methods forward to the resolved pointers.
const DeviceLibrary* DeviceLibrary::instance()
{
    static const std::unique_ptr<DeviceLibrary> library = [] {
        // The same major version as the headers: libavdevice.so.<major>.
        QLibrary file(QStringLiteral("avdevice"), LIBAVDEVICE_VERSION_MAJOR);
        // The pointers outlive the local QLibrary, whose destructor does not unload the library.
        auto registerAll = reinterpret_cast<decltype(&avdevice_register_all)>(file.resolve("avdevice_register_all"));
        std::unique_ptr<DeviceLibrary> loaded(new DeviceLibrary);
        loaded->_listInputSources =
            reinterpret_cast<decltype(&avdevice_list_input_sources)>(file.resolve("avdevice_list_input_sources"));
        loaded->_freeDeviceList =
            reinterpret_cast<decltype(&avdevice_free_list_devices)>(file.resolve("avdevice_free_list_devices"));
        // Registering waits until all three functions are found, so FFmpeg learns of no devices
        // that could not be listed.
        if (!registerAll || !loaded->_listInputSources || !loaded->_freeDeviceList) {
            WriteLog(QStringLiteral("No capture device can be used: %1").arg(file.errorString()));
            return std::unique_ptr<DeviceLibrary>();
        }
        registerAll();
        return loaded;
    }();
    return library.get();
}

int DeviceLibrary::listInputSources(const AVInputFormat* format, AVDeviceInfoList** list) const
{
    return _listInputSources(format, nullptr, nullptr, list);
}

void DeviceLibrary::freeDeviceList(AVDeviceInfoList** list) const
{
    _freeDeviceList(list);
}

}  // namespace recording
