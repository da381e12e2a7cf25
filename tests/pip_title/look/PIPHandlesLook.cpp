// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the picture-in-picture handles over a generated preview picture, for a person to
// look at (not a test): an upright box, a box turned by 30 degrees that sticks out of the
// picture on the left (the overlay grows over the room around the picture), and the turned
// box after a drag of its rotation handle.
//
//   pip_handles_look [FOLDER]    writes FOLDER/pip-handles-*.png
//                                (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER pip_handles_look

#include "LookProject.h"
#include "PIPLookClip.h"

#include "model/clips/PIPClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/project/TQCustomUndoManager.h"
#include "pip_title/PIPRotateZoomView.h"
#include "pip_title/PIPRotateZoomViewDelegate.h"
#include "player/MyPlayer.h"
#include "player/PlayerSurface.h"
#include "support/LookCamera.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

constexpr QRect kPicture(60, 40, 544, 306);

// The overlay's host: the picture at kPicture in a larger window, the overlay over the picture
// and the room the box needs around it.
class Host : public QWidget, public PIPRotateZoomViewDelegate {
public:
    Host() : view(new PIPRotateZoomView(this))
    {
        resize(kPicture.width() + 2 * kPicture.x(), kPicture.height() + 2 * kPicture.y());
        setStyleSheet(QStringLiteral("background: #303030"));
        view->setDelegate(this);
    }
    QRectF playerRect() const override { return kPicture; }
    void needToChangeRotateZoomViewAndSuperViewFrameFrame() override
    {
        view->setGeometry(QRectF(kPicture)
                              .adjusted(-view->leftAdd(), -view->topAdd(), view->rightAdd(), view->bottomAdd())
                              .toAlignedRect());
        view->raise();
    }
    void reinitRotateZoomViewFrame() override { bind(); }
    void bind() { view->setMainWndPIPParamFromPlayerCurrentTime(1000, kPicture); }

    PIPRotateZoomView* view;
};

// The preview's picture with the clip's picture where its placement puts it.
QImage previewPicture(const QVariantMap& place)
{
    QImage picture(kPicture.size(), QImage::Format_RGBA8888);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(picture.rect(), QColor(70, 110, 150));
    painter.setPen(QColor(90, 130, 170));
    for (int x = 0; x < picture.width(); x += 34)
        painter.drawLine(x, 0, x, picture.height());
    for (int y = 0; y < picture.height(); y += 34)
        painter.drawLine(0, y, picture.width(), y);
    painter.translate(place[kPIPPointXKey].toDouble() * picture.width(),
                      place[kPIPPointYKey].toDouble() * picture.height());
    painter.rotate(place[kPIPAngleKey].toDouble());
    const QSizeF size(place[kPIPScaleWidthKey].toDouble() * picture.width(),
                      place[kPIPScaleHeightKey].toDouble() * picture.height());
    painter.fillRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), QColor(230, 140, 60));
    return picture;
}

QVariantMap placement(double x, double y, double width, double height, double angle)
{
    return {{kPIPPointXKey, x},
            {kPIPPointYKey, y},
            {kPIPScaleWidthKey, width},
            {kPIPScaleHeightKey, height},
            {kPIPAngleKey, angle}};
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    if (!startLookProject())
        return 1;
    g_CommonUndoManager = new TQCustomUndoManager;

    Host host;
    host.setWindowTitle(QStringLiteral("Preview"));
    host.move(40, 40);
    MyPlayer player;
    const uint32_t id = player.createOriginPlayer(kPicture, &host);
    playback::PlayerSurface* surface = player.playerView(id);
    host.show();
    testsupport::LookCamera camera;
    const auto photograph = [&](const char* name) {
        const std::shared_ptr<PIPClip> clip = host.view->clip();
        surface->showPicture(previewPicture(clip->getPIPPositionConfigByCurClipTime(1000)));
        host.view->show();
        host.view->raise();
        camera.photograph(QStringLiteral("pip-handles-") + QLatin1String(name), 300,
                          QRect(host.mapToGlobal(QPoint()), host.size()));
    };

    const auto clip = placeLookPipClip();
    clip->setFocus(true);
    clip->setPIPPositionConfig(placement(0.55, 0.45, 0.4, 0.4, 0), 0);
    host.bind();
    photograph("upright");

    clip->setPIPPositionConfig(placement(0.12, 0.55, 0.35, 0.35, 30), 0);
    host.bind();
    photograph("turned");

    // A drag of the rotation handle a quarter of the way round, clockwise.
    PIPRotateZoomView* view = host.view;
    const QPointF centre = view->centerPoint();
    const QPointF handle = view->rotatePoint();
    const auto widget = [view](const QPointF& point) { return view->toWidget(point).toPoint(); };
    QTest::mouseMove(view, widget(handle));
    QTest::mousePress(view, Qt::LeftButton, {}, widget(handle));
    for (int step = 1; step <= 10; ++step) {
        const double angle = view->areaAngle() - M_PI / 2 / 10;
        QTest::mouseMove(view, widget(centre + QPointF(std::cos(angle), std::sin(angle)) * 60));
    }
    QTest::mouseRelease(view, Qt::LeftButton, {},
                        widget(centre + QPointF(std::cos(view->areaAngle()), std::sin(view->areaAngle())) * 60));
    photograph("turned-further");

    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    ReleaseGlobalData();
    return camera.exitCode();
}
