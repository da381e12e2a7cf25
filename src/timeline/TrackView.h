// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The lane of one track in the track area: a row that holds the track's clip views and answers
// what may be dropped on it. It draws nothing; the track area's background shows through.
class TrackView : public QWidget {
    Q_OBJECT
public:
    explicit TrackView(QWidget* parent = nullptr);

    // Track type: 0 video, 1 effect, 2 picture-in-picture, 3 title, 4 audio, 5 record, 6 music.
    int trackType() const { return _trackType; }
    void setTrackType(int type) { _trackType = type; }
    // Index among the tracks of that type.
    int trackIndex() const { return _trackIndex; }
    void setTrackIndex(int index) { _trackIndex = index; }

    // Files may be dropped on the video, picture-in-picture and music tracks.
    bool acceptAddDraggingFiles() const;
    // Library resources by resource type: the video track takes media files (1), images (5)
    // and transitions (6); the effect track effects (10); a picture-in-picture track media
    // files, images and picture-in-picture objects (13); the title track titles (7); the music
    // track audio files (4); the audio and record tracks nothing.
    bool acceptResourceType(int resourceType) const;

private:
    int _trackType = 0;
    int _trackIndex = 0;
};
