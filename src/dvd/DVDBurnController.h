// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/ToolOutputLines.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>

#include <memory>

class DiscDrive;
class DiscDriveMonitor;

// Burns a DVD-Video ISO image to the disc in a drive with xorriso in its cdrecord mode
// (disc-at-once, no verify, eject at the end), started through QProcess with an argument list.
// What xorriso reports becomes, on the main thread: "ExportDVDBurnProgressNotification"
// ("progress", a fraction 0-1) as it writes, then once either
// "ExportDVDBurnDidFinishNotification" or "ExportDVDBurnDidFaildNotification" ("ErrorTitle",
// "ErrorTip": xorriso's own messages, else the default texts). A run counts as a success only
// when xorriso ends well and says it completed; a drive that disappears meanwhile fails it.
class DVDBurnController : public QObject {
    Q_OBJECT
public:
    explicit DVDBurnController(QObject* parent = nullptr);
    // Ends a burn still running, without a report.
    ~DVDBurnController() override;

    // Starts burning `image` to `drive` at `speed` (multiples of DVD 1x; 0 or less: the
    // drive's fastest) and answers true; false, without a notice, for a missing image, one
    // that is not a DVD-Video image, no drive, or a burn already running.
    bool beginBurn(const QString& image, int speed, DiscDrive* drive);
    bool isBurning() const { return _burn != nullptr; }

    // xorriso on the path, unless another program was set (tests: a stand-in).
    QString burnerPath() const;
    void setBurnerPath(const QString& path) { _burnerPath = path; }

    // The speed asked of a drive whose fastest is `maximum` (0: unknown): at most the maximum,
    // and the maximum (0 when unknown) for `speed` 0 or less.
    static int requestedSpeed(int speed, int maximum);
    // xorriso's arguments for a burn of `image` to `devicePath` at `speed` (0: the fastest).
    static QStringList burnArguments(const QString& image, const QString& devicePath, int speed);

private:
    void readOutput();
    void readLine(const QString& line);
    void burnFinished();
    void driveDisappeared(DiscDrive* drive);
    void postProgress(double progress);
    void fail(const QString& why);
    void endBurn();

    QString _burnerPath;
    std::unique_ptr<QProcess> _burn;
    QPointer<DiscDrive> _drive;
    QPointer<DiscDriveMonitor> _monitor;  // the one that tells when the drive goes
    ToolOutputLines _lines;
    QStringList _messages;  // xorriso's and libburn's failure messages, in order
    bool _completed = false;
    double _progress = -1;
};
