// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the YouTube client reports to the Share window (every call has an empty default).
class YouTubeControlDelegate {
public:
    virtual ~YouTubeControlDelegate() = default;

    // The assignable categories: labels for the pop-up, terms (ids) to upload with.
    virtual void setPopUpCategory(const QStringList& labels, const QStringList& terms) { (void)labels, (void)terms; }
    // 0: the category reply is not readable; 1: it holds no assignable category; 2: a category
    // fetch has ended (after 0, 1 or the list); 4: the connection test failed.
    virtual void YouTubeError(int code) { (void)code; }
    virtual void linkingYoutube() {}
    // The signed-in token was accepted, or not.
    virtual void verfyUserSuccess() {}
    virtual void verfyUserFailed() {}
    virtual void upLoadProcess(int percent) { (void)percent; }
    // The watch address of the uploaded video.
    virtual void upLoadSuccess(const QString& link) { (void)link; }
    // `code`: the HTTP status (401: the token was refused and could not be renewed), 0 when
    // the server could not be reached, ResumableUpload::kFileUnreadable when the file could not
    // be read, ResumableUpload::kAddressRefused when the service named another address.
    virtual void upLoadFailed(int code, const QString& message) { (void)code, (void)message; }
    // The service refused the upload's token: `done` gets a new one, or an empty one
    // (`refused`: the sign-in itself was refused; else none could be had just now).
    // NOLINTNEXTLINE(performance-unnecessary-value-param): by value, so that overrides keep it by moving
    virtual void renewUploadToken(std::function<void(const QString& token, bool refused)> done) { done({}, true); }
};
