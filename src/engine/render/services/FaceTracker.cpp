// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaceTracker.h"

#include <opencv2/imgproc.hpp>

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace mltservices {
namespace {

// How many frames' detections are kept, by position and by content.
constexpr std::size_t kKeptFrames = 64;

// A small grey copy of `picture` (4 bytes a pixel) in a buffer kept for the thread's next
// frame: fresh pages every frame cost more than the copy.
QImage greyCopy(const QImage& picture)
{
    // OpenCV reuses these buffers while the size stays the same. The returned QImage points into
    // `grey`, so it is valid only until this thread's next call.
    thread_local cv::Mat small;
    thread_local cv::Mat grey;
    const int width = std::min(FaceTracker::kDetectionWidth, picture.width());
    // Keeps the proportions: 1920x1080 becomes 320x180. A very wide, flat picture would round down
    // to 0 rows, hence the minimum of 1; pictures narrower than 320 are not enlarged.
    const int height = std::max(1, picture.height() * width / std::max(1, picture.width()));
    const cv::Mat source(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                         static_cast<size_t>(picture.bytesPerLine()));
    cv::resize(source, small, cv::Size(width, height), 0, 0, cv::INTER_AREA);
    cv::cvtColor(small, grey, cv::COLOR_RGBA2GRAY);
    return QImage(grey.data, grey.cols, grey.rows, static_cast<qsizetype>(grey.step), QImage::Format_Grayscale8);
}

bool overlapsAny(const QRectF& box, const std::vector<QRectF>& boxes)
{
    // Boxes that merely touch at an edge do not count as overlapping.
    return std::any_of(boxes.begin(), boxes.end(), [&](const QRectF& other) { return other.intersects(box); });
}

}  // namespace

FaceTracker::FaceTracker(std::shared_ptr<FaceDetector> detector) : _detector(std::move(detector)) {}

std::vector<QRectF> FaceTracker::faces(const QImage& picture, int position)
{
    if (picture.isNull() || picture.depth() != 32 || !_detector)
        return {};
    const QImage grey = greyCopy(picture);
    // Hashing the small copy is cheap, 57600 bytes at 320x180, and gives frames with equal copies
    // the same key wherever they are in the clip.
    const size_t content = qHashBits(grey.constBits(), static_cast<size_t>(grey.sizeInBytes()));
    std::vector<QRectF> found;
    bool known = false;
    {
        std::lock_guard guard(_mutex);
        if (const auto kept = _byContent.find(content); kept != _byContent.end()) {
            // Copied out, because another thread may trim the entry once the lock is released.
            found = kept->second;
            known = true;
        }
    }
    if (!known)
        found = _detector->faces(grey);  // outside the lock: other frames go on meanwhile

    std::lock_guard guard(_mutex);
    // Remembered before addHeld() extends the list: only real detections are stored. Otherwise a
    // held box would be stored as a detection, held again from there, and never expire.
    rememberAt(position, found);
    rememberContent(content, found);
    addHeld(found, position);
    return found;
}

void FaceTracker::addHeld(std::vector<QRectF>& faces, int position) const
{
    // Goes from the nearest frame back, for position 10 through 9, 8, 7 and 6. An added box joins
    // `faces`, so an older box overlapping it is skipped and the newest place of a face wins.
    // Frames not detected yet, as when threads finish out of order, are passed over.
    for (int back = 1; back <= kHeldFrames; ++back) {
        const auto earlier = _byPosition.find(position - back);
        if (earlier == _byPosition.end())
            continue;
        for (const QRectF& box : earlier->second) {
            if (!overlapsAny(box, faces))
                faces.push_back(box);
        }
    }
}

void FaceTracker::rememberAt(int position, const std::vector<QRectF>& faces)
{
    _byPosition[position] = faces;
    while (_byPosition.size() > kKeptFrames) {
        // Drop the frame farthest from this one.
        const bool firstIsFarther =
            std::abs(_byPosition.begin()->first - position) >= std::abs(_byPosition.rbegin()->first - position);
        // With 100 to 163 kept, adding 164 drops 100; after a jump back to 10, 163 goes instead.
        // The frame just added is at distance 0, so it stays.
        _byPosition.erase(firstIsFarther ? _byPosition.begin() : std::prev(_byPosition.end()));
    }
}

void FaceTracker::rememberContent(size_t content, const std::vector<QRectF>& faces)
{
    // Queued only when newly inserted, so each hash is in the queue once and trimming keeps the
    // map and the queue in step. Two threads may detect the same content at once; the first result
    // is kept.
    if (_byContent.emplace(content, faces).second)
        _contentOrder.push_back(content);
    while (_contentOrder.size() > kKeptFrames) {
        _byContent.erase(_contentOrder.front());
        _contentOrder.pop_front();
    }
}

}  // namespace mltservices
