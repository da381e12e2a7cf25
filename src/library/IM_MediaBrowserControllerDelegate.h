// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class MediaBrowserPlayer;
class QObject;

// Takes the files the media browser's user chose to add to the project.
class MediaAdder {
public:
    virtual ~MediaAdder() = default;
    // `error` (may be null) is left as it is.
    virtual bool addMedias(const QStringList& paths, QString* error) = 0;
};

// What the media browser asks of its host window.
class IM_MediaBrowserControllerDelegate {
public:
    virtual ~IM_MediaBrowserControllerDelegate() = default;
    // The preview player lent to the browser, made on the first request; null when none could
    // be made.
    virtual MediaBrowserPlayer* player() = 0;
    // Media information for the browser's items: none is offered.
    virtual QObject* mediaInfoDelegate() { return nullptr; }
    virtual MediaAdder* mediaAdder() = 0;
    virtual bool shouldAuthenticateFolderAccess() { return false; }
    // 0 video, 1 audio, 2 picture, -1 anything else.
    virtual int fileType(const QString& path) = 0;
    virtual bool isVideoFile(const QString& path) = 0;
    virtual bool isAudioFile(const QString& path) = 0;
    virtual bool isPictureFile(const QString& path) = 0;
};
