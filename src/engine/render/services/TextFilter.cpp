// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFilter.h"

#include "ImageFilter.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>

namespace mltservices {
namespace {

// The picture height the font size is given for.
constexpr double kReferenceHeight = 306.0;

// Fetches the picture from further down the frame's stack as RGBA, then paints the text into that
// same buffer.
int getImage(mlt_frame frame, uint8_t** image, mlt_image_format* format, int* width, int* height, int)
{
    auto filter = static_cast<mlt_filter>(mlt_frame_pop_service(frame));
    mlt_properties properties = MLT_FILTER_PROPERTIES(filter);
    *format = mlt_image_rgba;
    // The last argument asks for a writable picture, since the painter below changes it in place.
    const int error = mlt_frame_get_image(frame, image, format, width, height, 1);
    const QString text = QString::fromUtf8(mlt_properties_get(properties, "text"));
    if (error || !*image || *format != mlt_image_rgba || *width <= 0 || *height <= 0 || text.isEmpty())
        return error;
    // Wraps the frame's own buffer without copying, at four bytes a pixel and no row padding.
    QImage canvas(*image, *width, *height, qsizetype{*width} * 4, QImage::Format_RGBA8888);
    QFont font(QString::fromUtf8(mlt_properties_get(properties, "family")));
    // Size 20 on a picture 612 high gives 20 * 612 / 306 = 40 points; the floor of 1 matters
    // because Qt rejects sizes of zero or less.
    font.setPointSizeF(std::max(1.0, mlt_properties_get_double(properties, "size") * *height / kReferenceHeight));
    const QFontMetricsF metrics(font);
    const QPointF centre(mlt_properties_get_double(properties, "x") * *width / 100.0,
                         mlt_properties_get_double(properties, "y") * *height / 100.0);
    QPainterPath path;
    // addText takes the left end of the baseline, not the centre. With ascent 30 and descent 10
    // the baseline lies 10 below the centre, so the line spans 20 either way.
    path.addText(centre + QPointF(-metrics.horizontalAdvance(text) / 2, (metrics.ascent() - metrics.descent()) / 2),
                 font, text);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 160), std::max(1.0, *height / kReferenceHeight)));
    painter.setBrush(QColor(QString::fromUtf8(mlt_properties_get(properties, "colour"))));
    painter.drawPath(path);
    return 0;
}

}  // namespace

mlt_filter createTextFilter(mlt_profile, mlt_service_type, const char*, char*)
{
    return newImageFilter<getImage>();
}

}  // namespace mltservices
