// SPDX-License-Identifier: GPL-3.0-or-later
#include "PowerTools.h"

#include "Mosaic.h"

#include "engine/program/ClipSettings.h"

#include <QDebug>
#include <QPainter>

#include <cmath>
#include <mutex>
#include <set>

namespace mltservices {
namespace {

namespace Settings = engine::ClipSettings;

// The numbers of a space-separated list; nothing when one is no number or they are not `count`.
std::optional<std::vector<double>> numbers(const QByteArray& text, int count)
{
    // Empty or missing text still splits into one empty item, which fails to parse, so an absent
    // property ends as nothing.
    std::vector<double> values;
    for (const QByteArray& item : text.simplified().split(' ')) {
        bool ok = false;
        values.push_back(item.toDouble(&ok));
        if (!ok)
            return std::nullopt;
    }
    return int(values.size()) == count ? std::optional(values) : std::nullopt;
}

// Rounds the edges, not the width, so areas that share an edge meet without gap or overlap.
// QRect's second corner is inclusive, hence the - 1: 0.25 to 0.75 of 101 pixels rounds to 25 and
// 76 and covers pixels 25 to 75. Nothing is cut to the picture here.
QRect pixels(const QRectF& fractions, const QSize& size)
{
    const int left = qRound(fractions.left() * size.width());
    const int top = qRound(fractions.top() * size.height());
    const int right = qRound(fractions.right() * size.width());
    const int bottom = qRound(fractions.bottom() * size.height());
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The picture in `path` ready to draw, or a null picture; a path that cannot be read is
// logged once per process.
QImage facePicture(const QString& path)
{
    QImage picture = path.isEmpty() ? QImage() : QImage(path);
    if (picture.isNull()) {
        // Shared by all filters, which may load pictures on different threads, so the set is only
        // touched under the mutex.
        static std::mutex mutex;
        static std::set<QString> logged;
        std::lock_guard guard(mutex);
        // insert() reports true only for a path not seen before; an empty path counts as one too.
        if (logged.insert(path).second)
            qWarning().noquote() << "Cannot read the face-off picture" << path << "; faces are pixelated instead";
        return picture;
    }
    return picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

}  // namespace

PowerTools::PowerTools(mlt_properties properties)
{
    // Anything but four readable numbers leaves the tilt shift off. Fractions are rounded to whole
    // numbers before the clamp.
    if (const auto band = numbers(mlt_properties_get(properties, "tilt_shift"), 4)) {
        const tagTiltShiftStruct clamped =
            Settings::clampTiltShift({int32_t(std::lround((*band)[0])), int32_t(std::lround((*band)[1])),
                                      int32_t(std::lround((*band)[2])), int32_t(std::lround((*band)[3])), 0});
        _tiltShift.emplace(clamped);
    }
    readMosaic(mlt_properties_get(properties, "mosaic"));
    readFaceOff(properties);
}

PowerTools& PowerTools::of(mlt_filter filter)
{
    mlt_properties properties = MLT_FILTER_PROPERTIES(filter);
    // Lookup and creation share one lock, so concurrent first frames get the same object. The
    // properties own it and delete it with their entry; properties changed later are not read
    // again.
    mlt_service_lock(MLT_FILTER_SERVICE(filter));
    auto* tools = static_cast<PowerTools*>(mlt_properties_get_data(properties, "_power_tools", nullptr));
    if (!tools) {
        tools = new PowerTools(properties);
        mlt_properties_set_data(
            properties, "_power_tools", tools, 0, [](void* made) { delete static_cast<PowerTools*>(made); }, nullptr);
    }
    mlt_service_unlock(MLT_FILTER_SERVICE(filter));
    return *tools;
}

// Areas are separated by ";", each holding centre x, centre y, width, height and block size. One
// that does not parse is skipped without affecting the others.
void PowerTools::readMosaic(const char* areas)
{
    for (const QByteArray& area : QByteArray(areas).split(';')) {
        const auto values = numbers(area, 5);
        if (!values)
            continue;
        const NLEMosaicArea clamped = Settings::clampMosaicArea(
            {int32_t(std::lround((*values)[4])), 1, (*values)[0], (*values)[1], (*values)[2], (*values)[3]});
        // From centre to corner: centre 0.5, 0.5 with size 0.2, 0.1 starts at 0.4, 0.45.
        const QRectF rect(clamped.centerX - clamped.width / 2, clamped.centerY - clamped.height / 2, clamped.width,
                          clamped.height);
        // An area without width or height would cover nothing, so it is not kept.
        if (!rect.isEmpty())
            _mosaic.push_back({rect, clamped.blockSize});
    }
}

void PowerTools::readFaceOff(mlt_properties properties)
{
    _faceStyle = Settings::clampFaceOffStyle(mlt_properties_get_int(properties, "face_off"));
    // Leaves _faces null, which is how draw() knows to skip face detection altogether.
    if (_faceStyle == Settings::kFaceOffNone)
        return;
    _faceBlock = Settings::clampMosaicBlock(mlt_properties_get_int(properties, "face_block"));
    if (_faceStyle == Settings::kFaceOffPicture) {
        _facePicture = facePicture(QString::fromUtf8(mlt_properties_get(properties, "face_picture")));
        // Without a usable picture the faces are still covered, by pixelating them; _faceBlock was
        // read above for this case as well.
        if (_facePicture.isNull())
            _faceStyle = Settings::kFaceOffMosaic;
    }
    _faces = std::make_unique<FaceTracker>(FaceDetector::current());
}

void PowerTools::draw(QImage& picture, int position)
{
    // Faces are looked for before anything is drawn, because blur or mosaic blocks could hide them
    // from the detector. They are covered last, on top of the other effects.
    const std::vector<QRectF> faces = _faces ? _faces->faces(picture, position) : std::vector<QRectF>();
    if (_tiltShift)
        _tiltShift->apply(picture);
    // The block size is scaled by the picture's height, so it is worked out per picture and not
    // when the areas are read.
    for (const Area& area : _mosaic)
        Mosaic::pixelate(picture, pixels(area.rect, picture.size()), Mosaic::scaledBlock(area.block, picture.height()));
    coverFaces(picture, faces);
}

void PowerTools::coverFaces(QImage& picture, const std::vector<QRectF>& faces) const
{
    if (faces.empty())
        return;
    if (_faceStyle == Settings::kFaceOffMosaic) {
        for (const QRectF& face : faces)
            Mosaic::pixelate(picture, pixels(face, picture.size()), Mosaic::scaledBlock(_faceBlock, picture.height()));
        return;
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the face's rectangle; its own proportions are not kept.
    for (const QRectF& face : faces)
        painter.drawImage(pixels(face, picture.size()), _facePicture);
}

}  // namespace mltservices
