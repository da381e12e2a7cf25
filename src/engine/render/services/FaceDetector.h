// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>

#include <memory>
#include <vector>

namespace mltservices {

// Finds frontal faces for face-off. "editor_picture" asks the installed detector (the
// frontal-face cascade, CascadeFaceDetector, unless another was installed); tests install
// one that answers fixed boxes. Callers that offer face-off ask available() first.
class FaceDetector {
public:
    virtual ~FaceDetector() = default;

    // False when it cannot find faces (its data could not be loaded).
    virtual bool available() const = 0;
    // The faces on `grey` (Format_Grayscale8, a small copy of a picture) as rectangles in
    // fractions of it. May be called from several threads at once.
    virtual std::vector<QRectF> faces(const QImage& grey) = 0;

    // The detector in use, made at the first call.
    static std::shared_ptr<FaceDetector> current();
    // Puts `detector` in use from the next graph on; null puts the cascade back.
    static void install(std::shared_ptr<FaceDetector> detector);
};

}  // namespace mltservices
