// SPDX-License-Identifier: GPL-3.0-or-later
#include "TitleLookPreview.h"

#include "model/core/GlobalData.h"
#include "player/PlayerSurface.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// Exactly 16:9, since 306 × 16 / 9 = 544.
constexpr int kWidth = 544;
constexpr int kHeight = 306;

QImage previewPicture()
{
    QImage picture(kWidth, kHeight, QImage::Format_RGBA8888);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(0.6, QColor(150, 190, 220));
    // The stops at 0.6 and 0.61 lie about 3 pixels apart (0.01 × 306), so the blue turns to green
    // as a sharp horizon near row 184.
    sky.setColorAt(0.61, QColor(60, 120, 50));
    sky.setColorAt(1, QColor(30, 70, 30));
    painter.fillRect(picture.rect(), sky);
    painter.setBrush(QColor(250, 210, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(440, 70), 30, 30);
    return picture;
}

}  // namespace

TitleLookPreview::TitleLookPreview()
{
    // Set to the surface's own size, so that what the editors work out from these globals fits the
    // picture's pixels.
    g_PreviewVideoWidth = kWidth;
    g_PreviewVideoHeight = kHeight;
    _host.setWindowTitle(QStringLiteral("Preview"));
    _host.resize(kWidth, kHeight);
    _host.move(40, 40);
    _surface = _player.playerView(_player.createOriginPlayer(QRect(0, 0, kWidth, kHeight), &_host));
    _surface->showPicture(previewPicture());
    _host.show();
}
