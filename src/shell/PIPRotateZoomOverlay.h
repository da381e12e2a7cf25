// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pip_title/PIPRotateZoomViewDelegate.h"
#include "shell/PIPOverlay.h"

#include <QPointer>

class MainWndController;
class PIPRotateZoomView;

// The main window's picture-in-picture overlay: the handles view of the picture-in-picture
// editors, reporting to the main window's overlay host.
class PIPRotateZoomOverlay : public PIPOverlay, public PIPRotateZoomViewDelegate {
public:
    explicit PIPRotateZoomOverlay(PIPOverlayHost& host);
    // The view goes at the next turn of the event loop: the overlay may be removed from within
    // one of the view's own reports.
    ~PIPRotateZoomOverlay() override;

    QWidget* view() override;
    void setMainWndPIPParamFromPlayerCurrentTime(qint64 position, const QRectF& playerRect) override;
    QMargins extraRoom() const override;

    QRectF playerRect() const override;
    void needCheckScrollViewVisibleRect() override;
    void needToChangeRotateZoomViewAndSuperViewFrameFrame() override;
    void reinitRotateZoomViewFrame() override;
    void needChangeAnotherPIP() override;

private:
    PIPOverlayHost& _host;
    QPointer<PIPRotateZoomView> _view;
};

// Makes the main window's overlay this one.
void installPIPOverlayMaker(MainWndController& controller);
