// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TrackType.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class ClipView;

// A ghost box that stands for a clip or a resource while it is moved, dropped or trimmed (a
// trimmed clip's body drawn at its new length inside it), and the growing bar of a voice
// recording. It holds no model data and lets every mouse event through to the views under it.
class DragFlagView : public QWidget {
    Q_OBJECT
public:
    // What the ghost stands for; stored for the gesture, the drawing does not depend on it.
    enum FlagType {
        ResourceFlag = 0,  // a dragged library resource (and its attached title ghost)
        MoveFlag = 1,      // a moved clip
        TrimFlag = 2,      // the new extent of a trimmed clip or transition
        RecordFlag = 3,    // the voice-recording bar
    };

    explicit DragFlagView(QWidget* parent = nullptr);
    ~DragFlagView() override;

    int dragFlagType() const { return _dragFlagType; }
    void setDragFlagType(int type) { _dragFlagType = type; }
    // Track type of the row the ghost belongs to (0 video ... 6 music).
    TrackType trackType() const { return _trackType; }
    void setTrackType(TrackType type);
    // Index of that row among the rows of its type.
    int pipTrackIndex() const { return _pipTrackIndex; }
    void setPipTrackIndex(int index) { _pipTrackIndex = index; }
    // The ghost's origin when its gesture started, in the timeline view's coordinates.
    QPoint orignPoint() const { return _orignPoint; }
    void setOrignPoint(const QPoint& point) { _orignPoint = point; }
    // A second ghost that travels with this one (the title part of an intro or credit
    // resource). The ghost owns it: it goes when it is replaced or when this ghost goes.
    DragFlagView* attachedView() const { return _attachedView; }
    void setAttachedView(DragFlagView* view);

    // The clip whose body the ghost draws under its border, at the ghost's size (a clip whose
    // edge is dragged); none: the border only.
    ClipView* body() const;
    void setBody(ClipView* clip);

    // "timeline-vclip-trim" on the video track, "timeline-pipclip-trim" on a
    // picture-in-picture track, "timeline-otherclip-trim" elsewhere.
    QString trimBorderImageName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _dragFlagType = ResourceFlag;
    TrackType _trackType = TrackType::Video;
    int _pipTrackIndex = 0;
    QPoint _orignPoint;
    QPointer<DragFlagView> _attachedView;
    QPointer<ClipView> _body;
};
