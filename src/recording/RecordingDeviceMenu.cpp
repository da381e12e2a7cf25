// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingDeviceMenu.h"

#include "platform/Bundle.h"
#include "platform/UserDefaults.h"
#include "toolkit/CustomPopUpButton.h"

namespace recording {

// Keeps a button's items parallel to a list of devices, so that an item's index is also the
// device's index in _devices, and remembers the choice by name. Setup, reset and the user's pick
// all go through choose(), which selects the item and stores its name if asked. Choices made by
// the program are returned to the caller; only the user's pick emits deviceChosen.
RecordingDeviceMenu::RecordingDeviceMenu(CustomPopUpButton* button, Devices devices, QObject* parent)
    : QObject(parent), _button(button),
      _defaultsKey(devices == Devices::Cameras ? QStringLiteral("RecordVideoSelectedDevice")
                                               : QStringLiteral("RecordAudioSelectedDevice"))
{
    _button->setPlaceholderText(devices == Devices::Cameras ? platform::localized("No camera")
                                                            : platform::localized("No microphone"));
    connect(_button, &QComboBox::activated, this, &RecordingDeviceMenu::userChose);
}

std::optional<CaptureDevice> RecordingDeviceMenu::setUp(const QList<CaptureDevice>& devices)
{
    refill(devices);
    if (_devices.isEmpty())
        return std::nullopt;
    // A name that is not found gives -1, raised to 0 for the first device, whose name then
    // replaces the stored one.
    return choose(std::max(lastIndexTitled(storedName()), 0), true);
}

std::optional<CaptureDevice> RecordingDeviceMenu::reset(const QList<CaptureDevice>& devices, Match match)
{
    // Read before refill, which clears the items and with them the title.
    const QString shown = _button->currentIndex() >= 0 ? _button->currentText() : QString();
    refill(devices);
    if (_devices.isEmpty())
        return std::nullopt;
    const QString stored = storedName();
    const int matched = lastIndexTitled(match == Match::StoredName ? stored : shown);
    // Stored and shown both A, with A still listed: nothing is written. Shown A but stored B,
    // matched by shown title: A is chosen and stored.
    if (stored == shown && matched >= 0)
        return choose(matched, false);
    return choose(std::max(matched, 0), true);
}

std::optional<CaptureDevice> RecordingDeviceMenu::chosenDevice() const
{
    const int index = _button->currentIndex();
    return index >= 0 && index < _devices.size() ? std::optional(_devices[index]) : std::nullopt;
}

QString RecordingDeviceMenu::storedName() const
{
    return platform::UserDefaults::standardUserDefaults().objectForKey(_defaultsKey).toString();
}

void RecordingDeviceMenu::refill(const QList<CaptureDevice>& devices)
{
    // Clearing and adding items changes the current index; the blocker keeps listeners from seeing
    // these passing states.
    const QSignalBlocker quiet(_button);
    _devices = devices;
    _button->clear();
    for (const CaptureDevice& device : devices)
        _button->addItem(device.localizedDisplayName, device.uniqueID);
}

int RecordingDeviceMenu::lastIndexTitled(const QString& title) const
{
    // Searched from the end so that the last of several equal names wins: "Cam", "Mic", "Cam"
    // gives 2 for "Cam".
    for (int index = int(_devices.size()) - 1; index >= 0; --index) {
        if (_devices[index].localizedDisplayName == title)
            return index;
    }
    return -1;
}

// `index` must be valid for _devices; the callers rule out an empty list or a bad index first.
std::optional<CaptureDevice> RecordingDeviceMenu::choose(int index, bool store)
{
    const QSignalBlocker quiet(_button);
    _button->setCurrentIndex(index);
    if (store) {
        platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(_devices[index].localizedDisplayName, _defaultsKey);
        defaults.synchronize();
    }
    return _devices[index];
}

void RecordingDeviceMenu::userChose(int index)
{
    if (index < 0 || index >= _devices.size())
        return;
    emit deviceChosen(*choose(index, true));
}

}  // namespace recording
