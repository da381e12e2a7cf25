#pragma once

#include <QWidget>

// The lane of one track in the track area: a row that holds the track's clip views. It draws
// nothing; the track area's background shows through.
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

private:
    int _trackType = 0;
    int _trackIndex = 0;
};
