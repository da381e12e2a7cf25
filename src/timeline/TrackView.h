// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/project/TrackType.h"
#include "model/resources/CommonResource.h"

#include <QWidget>

#include <cstdint>

// The lane of one track in the track area: a row that holds the track's clip views and answers
// what may be dropped on it. It draws nothing; the track area's background shows through.
class TrackView : public QWidget {
    Q_OBJECT
public:
    explicit TrackView(QWidget* parent = nullptr);

    // The track the row shows: its type and its index among the tracks of that type.
    TrackType trackType() const { return _trackType; }
    void setTrackType(TrackType type) { _trackType = type; }
    int trackIndex() const { return _trackIndex; }
    void setTrackIndex(int index) { _trackIndex = index; }
    TrackRef trackRef() const { return {_trackType, _trackIndex}; }

    // Files may be dropped on the video, picture-in-picture and music tracks.
    bool acceptAddDraggingFiles() const;
    // Library resources by resource type: the video track takes media files, images and
    // transitions; the effect track effects; a picture-in-picture track media files, images and
    // picture-in-picture objects; the title track titles; the music track audio files; the
    // audio and record tracks nothing.
    bool acceptResourceType(ResourceType resourceType) const;

    // How many times a child came or went (a clip view made, discarded or deleted): views
    // listed while the count was the same are still the row's.
    uint64_t childChanges() const { return _childChanges; }

protected:
    void childEvent(QChildEvent* event) override;

private:
    TrackType _trackType = TrackType::Video;
    int _trackIndex = 0;
    uint64_t _childChanges = 0;
};
