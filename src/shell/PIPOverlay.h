// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRectF>
#include <QtGlobal>

#include <functional>
#include <memory>

class PIPOverlayHost;
class QWidget;

// The handles of the selected picture-in-picture clip, laid over the preview's picture (the
// overlay the picture-in-picture editors provide). Its reports go to the main window's
// overlay host: playerRect, reinitRotateZoomViewFrame, needChangeAnotherPIP,
// needCheckScrollViewVisibleRect, needToChangeRotateZoomViewAndSuperViewFrameFrame.
class PIPOverlay {
public:
    virtual ~PIPOverlay() = default;

    // The overlay's view, which the overlay owns (and deletes with itself); the host places it
    // in the preview's player view.
    virtual QWidget* view() = 0;
    // Shows the selected clip's box as it is at `position` (ms) over the picture `playerRect`
    // (player-view coordinates).
    virtual void setMainWndPIPParamFromPlayerCurrentTime(qint64 position, const QRectF& playerRect) = 0;
    // The room the turned box needs beyond the picture on each side (left, top, right, bottom),
    // in pixels.
    virtual QMargins extraRoom() const = 0;
};

// Makes the overlay, reporting to `host`.
using PIPOverlayMaker = std::function<std::unique_ptr<PIPOverlay>(PIPOverlayHost& host)>;
