// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FaceDetector.h"

#include <QString>

#include <memory>
#include <mutex>

namespace cv {
class CascadeClassifier;
}

namespace mltservices {

// Frontal faces found by OpenCV's Haar cascade classifier. A cascade file that cannot be
// loaded is logged once; the detector then reports itself unavailable and finds nothing.
class CascadeFaceDetector final : public FaceDetector {
public:
    // The frontal-face cascade that the system's OpenCV data installs.
    static QString defaultCascadeFile();

    explicit CascadeFaceDetector(const QString& cascadeFile = defaultCascadeFile());
    ~CascadeFaceDetector() override;

    bool available() const override;
    std::vector<QRectF> faces(const QImage& grey) override;

private:
    std::unique_ptr<cv::CascadeClassifier> _classifier;  // null when the file could not be loaded
    std::mutex _mutex;                                   // one classifier is not used by two threads at once
};

}  // namespace mltservices
