// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

// What the Green Screen page needs of the inspector that holds it.
class PIPGreenScreenPageDelegate {
public:
    // The picture's rectangle on the edit overlay (its points, y upwards).
    virtual QRectF greenScreenPictureRect() = 0;
    // A fresh still of the preview; null when none could be made.
    virtual QImage greenScreenSnapshot() = 0;
    // Whether the page is the one shown.
    virtual bool greenScreenPageIsShown() = 0;
    // Pauses playback the user started: clears the play flag and refreshes the transport
    // buttons and the overlay's visibility.
    virtual void greenScreenPausePlayback() = 0;
    // A usage key the page's controls touched (counted once per visit at close).
    virtual void greenScreenUsed(const QString& key) = 0;

protected:
    ~PIPGreenScreenPageDelegate() = default;
};
