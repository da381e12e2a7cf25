// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/VECustomCursor.h"

#include "model/core/GlobalFunction.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <QHash>
#include <QtDebug>

#include <cmath>

namespace {

// Builds pointer shapes from slices of one picture set. The fixed cursors go through keptCursor,
// which calls cursorFromSlice on a key's first request and returns the kept copy afterwards; the
// stretch cursors go through stretchCursorFromSlice, which works afresh on each call. Both paths
// get their picture from cursorPicture and take a standard shape when it is null. The hash in
// keptCursor is shared without a lock.
const QString kSet = QStringLiteral("mainform");
const QString kMove = QStringLiteral("edit_common_mouseDragMoveUpDownLeftRight");
const QString kLeftRight = QStringLiteral("edit_powertool_resizeCursorLR");
const QString kTopBottom = QStringLiteral("edit_powertool_resizeCursorTB");
const QString kLeftTopRightBottom = QStringLiteral("edit_common_resizeCursor_LT&RB");
const QString kLeftBottomRightTop = QStringLiteral("edit_common_resizeCursor_LB&RT");
const QString kRotate = QStringLiteral("edit_powertool_mouseDragRotate");
const QString kAbsorbColor = QStringLiteral("edit_pip_mouseAbsorbColor");

// The directions the two-headed arrows point along, counter-clockwise from left-right.
constexpr qreal kLeftRightDegrees = 0;
constexpr qreal kTopBottomDegrees = 90;
// Counter-clockwise with up as 90, 135 runs from upper left to lower right, and 45 from lower left
// to upper right.
constexpr qreal kLeftTopDegrees = 135;
constexpr qreal kLeftBottomDegrees = 45;

const QPointF kCentre(0.5, 0.5);

QPixmap cursorPicture(const QString& sliceName)
{
    // The set's configuration is added before each lookup, so it does not matter which cursor is
    // asked for first. A null picture is the callers' sign to fall back.
    SlicesManager& slices = SlicesManager::defaultManager();
    slices.addConfigFile(platform::Bundle::mainBundle().pathForResource(kSet, QStringLiteral("xml")));
    QPixmap picture = slices.sliceNamed(sliceName, kSet);
    if (picture.isNull())
        qWarning().noquote()
            << QStringLiteral("cursor picture %1 is missing; a standard cursor stands in").arg(sliceName);
    return picture;
}

// The standard resize cursor nearest to a two-headed arrow along `degrees`.
Qt::CursorShape nearestResizeShape(qreal degrees)
{
    // fmod folds the angle into less than a half turn but keeps its sign; lround then picks the
    // nearest step of 45 degrees.
    const long eighths = std::lround(std::fmod(degrees, 180.0) / 45.0);  // -4 to 4
    // Adding 4 lifts negative steps before the remainder: -45 gives -1, then 3, the same diagonal
    // as 135. 165 rounds to step 4, which wraps to 0, the horizontal arrow.
    switch ((eighths + 4) % 4) {
    case 0: return Qt::SizeHorCursor;
    case 1: return Qt::SizeBDiagCursor;
    case 2: return Qt::SizeVerCursor;
    default: return Qt::SizeFDiagCursor;
    }
}

QPixmap turnedPicture(const QPixmap& picture, qreal degrees)
{
    QImage turned = GlobalFunction::rotateImageByDegrees(picture.toImage(), degrees);
    // Carries the source's pixel ratio over, so that a high-density picture keeps its scale on
    // screen and the hot spot is worked out in the same units.
    turned.setDevicePixelRatio(picture.devicePixelRatio());
    return QPixmap::fromImage(turned);
}

// A fixed cursor, made on its first request and never released (a cursor destroyed after
// the application would outlive the window system's cursor cache).
QCursor keptCursor(const QString& key, QPointF hotSpot, Qt::CursorShape fallback, const QString& sliceName)
{
    static auto* kept = new QHash<QString, QCursor>;
    const auto found = kept->constFind(key);
    if (found != kept->constEnd())
        return *found;
    // The key names the entry, not the slice: leftResize and rightResize share a slice but are
    // kept apart. A fallback is kept too, so a missing picture is looked up once per key.
    return *kept->insert(key, VECustomCursor::cursorFromSlice(sliceName, hotSpot, fallback));
}

}  // namespace

QCursor VECustomCursor::cursorFromSlice(const QString& sliceName, QPointF hotSpot, Qt::CursorShape fallback)
{
    const QPixmap picture = cursorPicture(sliceName);
    if (picture.isNull())
        return QCursor(fallback);
    const QSizeF size = picture.deviceIndependentSize();
    // The hot spot is in device-independent units: a picture of 44 by 44 pixels at ratio 2
    // measures 22 by 22, so its centre is 11, 11.
    return QCursor(picture, int(size.width() * hotSpot.x()), int(size.height() * hotSpot.y()));
}

QCursor VECustomCursor::stretchCursorFromSlice(const ArrowSlice& slice, float degrees)
{
    // NaN or an infinity counts as no turn; the rounding in nearestResizeShape would have no
    // meaningful result for it.
    const qreal angle = std::isfinite(degrees) ? degrees : 0.0;
    const QPixmap picture = cursorPicture(slice.name);
    // The slice's own direction is added to the turn: the top arrow (90) turned by 45 gives 135,
    // hence Qt::SizeFDiagCursor.
    if (picture.isNull())
        return QCursor(nearestResizeShape(slice.arrowDegrees + angle));
    // A half turn leaves a two-headed arrow as it is.
    const bool halfTurns = std::fmod(std::trunc(angle), 180.0) == 0;
    // Only the test uses whole degrees: 180.7 leaves the picture alone, while 179.9 counts as 179
    // and turns it by the full 179.9.
    const QPixmap shown = halfTurns ? picture : turnedPicture(picture, angle);
    // The hot spot is the centre of the picture shown, the middle of the (turned) arrow.
    const QSizeF size = shown.deviceIndependentSize();
    return QCursor(shown, int(size.width() / 2), int(size.height() / 2));
}

QCursor VECustomCursor::dragMoveCursor()
{
    return keptCursor(QStringLiteral("dragMove"), kCentre, Qt::SizeAllCursor, kMove);
}

QCursor VECustomCursor::leftResizeCursor()
{
    return keptCursor(QStringLiteral("leftResize"), kCentre, Qt::SizeHorCursor, kLeftRight);
}

QCursor VECustomCursor::rightResizeCursor()
{
    return keptCursor(QStringLiteral("rightResize"), kCentre, Qt::SizeHorCursor, kLeftRight);
}

QCursor VECustomCursor::topResizeCursor()
{
    return keptCursor(QStringLiteral("topResize"), kCentre, Qt::SizeVerCursor, kTopBottom);
}

QCursor VECustomCursor::bottomResizeCursor()
{
    return keptCursor(QStringLiteral("bottomResize"), kCentre, Qt::SizeVerCursor, kTopBottom);
}

QCursor VECustomCursor::leftTopResizeCursor()
{
    return keptCursor(QStringLiteral("leftTopResize"), kCentre, Qt::SizeFDiagCursor, kLeftTopRightBottom);
}

QCursor VECustomCursor::rightBottomResizeCursor()
{
    return keptCursor(QStringLiteral("rightBottomResize"), kCentre, Qt::SizeFDiagCursor, kLeftTopRightBottom);
}

QCursor VECustomCursor::leftBottomResizeCursor()
{
    return keptCursor(QStringLiteral("leftBottomResize"), kCentre, Qt::SizeBDiagCursor, kLeftBottomRightTop);
}

QCursor VECustomCursor::rightTopResizeCursor()
{
    return keptCursor(QStringLiteral("rightTopResize"), kCentre, Qt::SizeBDiagCursor, kLeftBottomRightTop);
}

QCursor VECustomCursor::rotateCursor()
{
    return keptCursor(QStringLiteral("rotate"), kCentre, Qt::ClosedHandCursor, kRotate);
}

QCursor VECustomCursor::absorbColorCursor()
{
    // In a picture 30 high the hot spot falls at int(27.27) = 27.
    return keptCursor(QStringLiteral("absorbColor"), QPointF(0, 1 / 1.1), Qt::CrossCursor, kAbsorbColor);
}

QCursor VECustomCursor::leftStretchCursorWithAngle(float degrees)
{
    // With a head at both ends, the arrow serves the right edge as well.
    return stretchCursorFromSlice({kLeftRight, kLeftRightDegrees}, degrees);
}

QCursor VECustomCursor::topStretchCursorWithAngle(float degrees)
{
    return stretchCursorFromSlice({kTopBottom, kTopBottomDegrees}, degrees);
}

QCursor VECustomCursor::leftTopStretchCursorWithAngle(float degrees)
{
    return stretchCursorFromSlice({kLeftTopRightBottom, kLeftTopDegrees}, degrees);
}

QCursor VECustomCursor::leftBottomStretchCursorWithAngle(float degrees)
{
    return stretchCursorFromSlice({kLeftBottomRightTop, kLeftBottomDegrees}, degrees);
}
