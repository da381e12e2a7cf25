// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// What a drive says about the disc in it. Sizes are in blocks of 2048 bytes.
struct DiscMediaStatus {
    enum class State { None, InTransition, Present };

    State state = State::None;
    bool blank = false;
    qint64 freeBlocks = 0;
    bool doubleLayer = false;  // a DVD DL disc (else a single-layer DVD, or not a DVD)
    bool busy = false;         // the drive is writing

    bool present() const { return state == State::Present; }
    qint64 freeBytes() const { return freeBlocks * kBlockBytes; }
    bool operator==(const DiscMediaStatus&) const = default;

    static constexpr qint64 kBlockBytes = 2048;
};

// How a drive is known: the name shown to the user and the address the burner writes to.
struct DiscDriveId {
    QString displayName;
    QString devicePath;
};

// One optical drive, owned by the monitor that found it: its name, the address the burner
// writes to (a device path such as "/dev/sr0", or xorriso's "stdio:" pseudo-drive on a file
// in tests), its fastest write speed in multiples of DVD 1x (0 when unknown) and the state
// of its disc. Holders keep it in a QPointer: it goes when the drive disappears.
class DiscDrive : public QObject {
    Q_OBJECT
public:
    explicit DiscDrive(const DiscDriveId& id, QObject* parent = nullptr);

    QString displayName() const { return _displayName; }
    QString devicePath() const { return _devicePath; }
    int maximumWriteSpeed() const { return _maximumWriteSpeed; }
    void setMaximumWriteSpeed(int speed) { _maximumWriteSpeed = speed; }

    DiscMediaStatus status() const { return _status; }
    // Free blocks of a blank disc, else 0.
    qint64 mediaSpaceFree() const { return _status.present() && _status.blank ? _status.freeBlocks : 0; }
    // Sets the state, and tells the monitor's listeners when it changed.
    void setStatus(const DiscMediaStatus& status);

signals:
    void statusChanged(DiscDrive* drive);

private:
    QString _displayName;
    QString _devicePath;
    int _maximumWriteSpeed = 0;
    DiscMediaStatus _status;
};
