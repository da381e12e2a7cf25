// SPDX-License-Identifier: GPL-3.0-or-later
#include "CascadeFaceDetector.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <QDebug>
#include <QFileInfo>

#include <algorithm>

namespace mltservices {
namespace {

// Each step of the search looks for faces this much larger; a face needs this many
// overlapping hits; faces smaller than this share of the picture's shorter side are not
// looked for.
constexpr double kScaleStep = 1.1;
// Passed to detectMultiScale as minNeighbors: raising it drops more false hits but also loses
// weaker faces.
constexpr int kNeighbours = 4;
constexpr double kSmallestFace = 0.05;

}  // namespace

QString CascadeFaceDetector::defaultCascadeFile()
{
    // QStringLiteral builds the string at compile time, so the macro must expand to a plain string
    // literal; the path is fixed when the program is built.
    return QStringLiteral(EDITOR_FACE_CASCADE);
}

CascadeFaceDetector::CascadeFaceDetector(const QString& cascadeFile)
{
    auto classifier = std::make_unique<cv::CascadeClassifier>();
    bool loaded = false;
    // A missing path or a directory never reaches OpenCV.
    if (QFileInfo(cascadeFile).isFile()) {
        // OpenCV can throw on a file it cannot parse; that counts as a failed load, so the
        // constructor still finishes.
        try {
            loaded = classifier->load(cascadeFile.toStdString());
        } catch (const cv::Exception&) {
            loaded = false;
        }
    }
    // The member is set only after a successful load and never changes afterwards, so available()
    // and faces() need just a null test, without the lock.
    if (loaded)
        _classifier = std::move(classifier);
    else
        qWarning().noquote() << "Cannot load the face cascade" << cascadeFile << "; face-off is unavailable";
}

// Defined here because the header only forward-declares cv::CascadeClassifier, and unique_ptr
// needs the whole type to delete it.
CascadeFaceDetector::~CascadeFaceDetector() = default;

bool CascadeFaceDetector::available() const
{
    return _classifier != nullptr;
}

std::vector<QRectF> CascadeFaceDetector::faces(const QImage& grey)
{
    std::vector<QRectF> found;
    if (!_classifier || grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return found;
    // Wraps the QImage's pixels without copying; the stride is passed because QImage may pad its
    // rows. The cast only satisfies cv::Mat's constructor: the pixels are read, and equalizeHist
    // writes into a matrix of its own.
    const cv::Mat picture(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                          static_cast<size_t>(grey.bytesPerLine()));
    cv::Mat equalised;
    cv::equalizeHist(picture, equalised);
    // On a 320x180 copy this is 0.05 * 180 = 9 pixels; on one 90 pixels high the share gives 4, so
    // the floor of 8 applies.
    const int smallest = std::max(8, static_cast<int>(kSmallestFace * std::min(grey.width(), grey.height())));
    std::vector<cv::Rect> boxes;
    {
        // Only the classifier is shared between callers; the matrices and boxes are local, so the
        // rest runs in parallel.
        std::lock_guard guard(_mutex);
        _classifier->detectMultiScale(equalised, boxes, kScaleStep, kNeighbours, 0, cv::Size(smallest, smallest));
    }
    // Dividing by the copy's size makes the boxes independent of it: x 80 and width 64 of 320
    // become 0.25 and 0.2. The cast to double prevents an integer division, which would give 0.
    for (const cv::Rect& box : boxes)
        found.emplace_back(double(box.x) / grey.width(), double(box.y) / grey.height(),
                           double(box.width) / grey.width(), double(box.height) / grey.height());
    return found;
}

}  // namespace mltservices
