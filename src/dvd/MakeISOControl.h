// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DCTask.h"
#include "dvd/IsoProgressParser.h"

#include <QProcess>
#include <QString>

#include <memory>

// Makes a DVD-Video ISO image from a folder holding VIDEO_TS, with genisoimage run as
// "-volid <name> -dvd-video -output <image> <folder>" (an argument list, never a shell).
// genisoimage, not xorriso: its "-dvd-video" writes the UDF bridge through which DVD players
// and libdvdread read such an image, which xorriso cannot write (it refuses "-dvd-video").
// Progress comes from the tool's " 23.26% done, estimate finish …" lines. Success is exit
// status 0 with a non-empty image; anything else is a DCError of domain "mkisofs" with the
// exit status as code and the tool's error output under DCErrorLogKey. The image is written
// under a hidden name beside its target and renamed over it only on success, so a failed or
// cancelled run leaves nothing behind and keeps any file that was there before.
class MakeISOControl : public DCTask {
    Q_OBJECT
public:
    static constexpr int kMaxVolumeNameBytes = 32;

    explicit MakeISOControl(DCTaskDelegate* delegate = nullptr, QObject* parent = nullptr);
    // Ends a running tool and removes its output, without a report.
    ~MakeISOControl() override;

    // The image tool: genisoimage on the path, unless another was set.
    QString mkisoPath() const;
    // Runs `path` in its place (tests; packagers with the tool elsewhere).
    void setMkisoPath(const QString& path) { _toolPath = path; }

    // Starts making `destination`/`isoName` from `folder` and returns at once; a run still
    // going is cancelled first. `volName` is cut to 32 bytes of UTF-8 at a character
    // boundary. From another thread the call is handed to the task's thread.
    void translateToIso(const QString& folder, const QString& destination, const QString& isoName,
                        const QString& volName);

    // Kills a running tool and removes its output; the delegate hears nothing more of it.
    void cancel() override;
    bool canCancel() const override { return true; }

    // `name` shortened to at most 32 bytes of UTF-8, never splitting a character.
    static QString isoVolumeName(const QString& name);

private:
    bool makePartialImage(const QString& destination, const QString& isoName);
    void readErrorOutput();
    void toolFinished();
    void failBeforeRun(const QString& why);
    std::optional<DCError> toolError() const;
    void discard();

    QString _toolPath;
    std::unique_ptr<QProcess> _isoTask;
    QString _imagePath;    // where the finished image goes
    QString _partialPath;  // where the tool writes it
    QByteArray _errorOutput;
    IsoProgressParser _progress;
};
