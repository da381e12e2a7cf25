// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/CaptureDevice.h"

#include <QObject>

#include <optional>

class CustomPopUpButton;

namespace recording {

// A recording window's device menu: one item per device of one kind, titled by the device's
// display name, the choice remembered by name in the user defaults under the key of its kind
// of devices; while there is no device it says there is no camera, or no microphone. Where several devices share a
// name, the last of them is the one the name chooses. It only picks items: the window makes the engine follow and
// enables the menu. Main thread only.
class RecordingDeviceMenu : public QObject {
    Q_OBJECT

public:
    // How a device change finds the item to keep: by the stored name, or by the title the menu
    // showed before the change.
    enum class Match { StoredName, ShownTitle };

    // The devices a menu offers: each kind has its own key in the user defaults and its own
    // text while there is no device.
    enum class Devices { Cameras, Microphones };

    RecordingDeviceMenu(CustomPopUpButton* button, Devices devices, QObject* parent = nullptr);

    CustomPopUpButton* button() const { return _button; }
    bool isEmpty() const { return _devices.isEmpty(); }

    // Fills the menu and chooses the last item titled as the stored name, else the first, and
    // stores its name. The chosen device; none when the list is empty.
    std::optional<CaptureDevice> setUp(const QList<CaptureDevice>& devices);
    // Fills the menu again after the devices changed. When the stored name and the title shown
    // before agree and the match still exists, that item stays chosen; otherwise the match, or
    // the first device when there is none, is chosen and its name stored. The chosen device;
    // none when the list is empty.
    std::optional<CaptureDevice> reset(const QList<CaptureDevice>& devices, Match match);

    std::optional<CaptureDevice> chosenDevice() const;
    QString storedName() const;

signals:
    // The user chose an item; its name is stored already.
    void deviceChosen(const CaptureDevice& device);

private:
    void refill(const QList<CaptureDevice>& devices);
    int lastIndexTitled(const QString& title) const;
    std::optional<CaptureDevice> choose(int index, bool store);
    void userChose(int index);

    CustomPopUpButton* _button;
    const QString _defaultsKey;
    QList<CaptureDevice> _devices;
};

}  // namespace recording
