// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/PIPOverlay.h"
#include "timeline/TimelinePIPHandlesDelegate.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class MainWindowState;
class PlayerViewController;
class TimelineViewController;

// How the main window keeps the picture-in-picture overlay over its preview: when it is
// wanted, adding and removing it, and growing the preview's player area so that a turned box
// fits, keeping the preview's scroll position. Without a maker there is never an overlay, nor
// while the main window may not be worked on. It serves the timeline's requests for the
// handles (TimelinePIPHandlesDelegate).
class PIPOverlayHost : public TimelinePIPHandlesDelegate {
public:
    // What decides whether the overlay is wanted.
    struct Situation {
        bool previewHoldsTimeline = false;
        bool playing = false;
        bool pipClipSelected = false;
        qint64 clipPosition = 0;
        qint64 clipDuration = 0;
        qint64 current = 0;
    };
    static bool isWanted(const Situation& situation);

    // Growing the player area for a box that needs `room` beyond the picture: `bounds` is the
    // preview's scroll view size, `pictureWidth` the width of the picture the preview fitted
    // into it (whole pixels, rounded up). The area is wide enough for the room on each side (at least the
    // margins the picture has anyway) and tall enough for the room above and below plus the
    // horizontal scroller's. Top-down coordinates: the picture moves right when it lies closer
    // to the left edge than the left room, and down by the room above.
    static constexpr int kScrollerRoom = 15;
    static QSize grownArea(const QSize& bounds, int pictureWidth, const QMargins& room);
    static QPoint pictureShift(const QRectF& picture, const QMargins& room);
    static QRect overlayFrame(const QRectF& picture, const QMargins& room);

    PIPOverlayHost(PlayerViewController& preview, TimelineViewController& timeline, MainWindowState& window);
    ~PIPOverlayHost() override;

    void setMaker(PIPOverlayMaker maker) { _maker = std::move(maker); }
    PIPOverlay* overlay() const { return _overlay.get(); }
    bool isFullMode() const { return _fullMode; }
    void setFullMode(bool full);

    void checkIsNeedToAddPIP();
    void addPIPRotateZoomViewToMainWndPlayer(qint64 position) override;
    void removePIPRotateZoomViewFromMainWndPlayer() override;
    // The preview's area changed size: the overlay is placed again.
    void playerAreaChanged();

    // The overlay's reports.
    QRectF playerRect() const;
    void reinitRotateZoomViewFrame();
    void needChangeAnotherPIP();
    void needCheckScrollViewVisibleRect();
    void setMainPlayerSrollViewScrollerPosition();
    void needToChangeRotateZoomViewAndSuperViewFrameFrame();

private:
    qint64 currentPosition() const;
    QSize scrollBounds() const;

    PlayerViewController& _preview;
    TimelineViewController& _timeline;
    MainWindowState& _window;
    PIPOverlayMaker _maker;
    std::unique_ptr<PIPOverlay> _overlay;
    bool _fullMode = false;
    // The scroll position kept while the overlay grows the player area.
    QPointF _distance;
    bool _verticalIsVisible = false;
    bool _horizontalVisible = false;
};
