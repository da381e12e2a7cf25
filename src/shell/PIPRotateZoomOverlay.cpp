// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PIPRotateZoomOverlay.h"

#include "pip_title/PIPRotateZoomView.h"
#include "shell/MainWndController.h"
#include "shell/PIPOverlayHost.h"

#include <cmath>

// The view is created without a parent and reports to this object from here on. Its questions and
// notices are passed on to the host, which is held by reference and so has to outlive the overlay.
PIPRotateZoomOverlay::PIPRotateZoomOverlay(PIPOverlayHost& host) : _host(host), _view(new PIPRotateZoomView)
{
    _view->setDelegate(this);
}

PIPRotateZoomOverlay::~PIPRotateZoomOverlay()
{
    // The QPointer turns null if the view was deleted elsewhere, such as by a parent widget;
    // nothing is then left to undo.
    if (!_view)
        return;
    // The delegate is cleared first, so that neither hiding the view nor its later deletion can
    // call into an overlay being destroyed.
    _view->setDelegate(nullptr);
    _view->hide();
    _view->deleteLater();
}

QWidget* PIPRotateZoomOverlay::view()
{
    return _view;
}

void PIPRotateZoomOverlay::setMainWndPIPParamFromPlayerCurrentTime(qint64 position, const QRectF& playerRect)
{
    if (_view)
        _view->setMainWndPIPParamFromPlayerCurrentTime(position, playerRect);
}

// Whole pixels, never less than the box needs.
QMargins PIPRotateZoomOverlay::extraRoom() const
{
    if (!_view)
        return {};
    // 12.2 becomes 13 and 7 stays 7; a plain int cast would cut 12.2 to 12.
    const auto whole = [](float room) { return int(std::ceil(room)); };
    return {whole(_view->leftAdd()), whole(_view->topAdd()), whole(_view->rightAdd()), whole(_view->bottomAdd())};
}

QRectF PIPRotateZoomOverlay::playerRect() const
{
    return _host.playerRect();
}

void PIPRotateZoomOverlay::needCheckScrollViewVisibleRect()
{
    _host.needCheckScrollViewVisibleRect();
}

void PIPRotateZoomOverlay::needToChangeRotateZoomViewAndSuperViewFrameFrame()
{
    _host.needToChangeRotateZoomViewAndSuperViewFrameFrame();
}

void PIPRotateZoomOverlay::reinitRotateZoomViewFrame()
{
    _host.reinitRotateZoomViewFrame();
}

void PIPRotateZoomOverlay::needChangeAnotherPIP()
{
    _host.needChangeAnotherPIP();
}

void installPIPOverlayMaker(MainWndController& controller)
{
    controller.pipOverlay().setMaker([](PIPOverlayHost& host) { return std::make_unique<PIPRotateZoomOverlay>(host); });
}
