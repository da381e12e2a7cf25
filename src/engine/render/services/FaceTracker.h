// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FaceDetector.h"

#include <QImage>
#include <QRectF>

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace mltservices {

// The faces on the frames of one clip, for face-off. Detection runs on a small grey copy of
// the picture, once per source frame: results are kept by the copy's content, so a redraw, a
// paused frame or every frame of a still picture detects only once. A face that one frame's
// detection misses stays covered for the next few frames, so covers do not flicker. Safe
// to use from several render threads.
class FaceTracker {
public:
    // Width of the grey copy that faces are looked for on.
    static constexpr int kDetectionWidth = 320;
    // How many frames a face stays covered after its last detection.
    static constexpr int kHeldFrames = 4;

    explicit FaceTracker(std::shared_ptr<FaceDetector> detector);

    // The boxes to cover on `picture` (4 bytes a pixel), frame `position` of the clip, as
    // rectangles in fractions of the picture.
    std::vector<QRectF> faces(const QImage& picture, int position);

private:
    std::vector<QRectF> detect(const QImage& picture);
    // Adds the detections of the frames just before `position` that overlap nothing in
    // `faces`; call with the lock held.
    void addHeld(std::vector<QRectF>& faces, int position) const;
    // Keep `faces` as the detections of frame `position`, and of pictures with hash `content`;
    // call with the lock held.
    void rememberAt(int position, const std::vector<QRectF>& faces);
    void rememberContent(size_t content, const std::vector<QRectF>& faces);

    const std::shared_ptr<FaceDetector> _detector;
    mutable std::mutex _mutex;
    std::map<int, std::vector<QRectF>> _byPosition;  // recent frames' detections
    std::unordered_map<size_t, std::vector<QRectF>> _byContent;
    std::deque<size_t> _contentOrder;  // oldest first, for trimming
};

}  // namespace mltservices
