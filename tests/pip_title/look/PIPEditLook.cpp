// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the picture-in-picture inspector's edit overlay and of the pop-up help window,
// for a person to look at (not a test): the overlay in its normal mode, in eyedropper mode
// while a tolerance circle is dragged, and the help balloon in the middle of its effect.
//
//   pip_edit_look [FOLDER]    writes FOLDER/pip-edit-*.png
//                             (FOLDER defaults to $SCREENSHOT_DIR, else the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER pip_edit_look

#include "model/skins/SlicesManager.h"
#include "pip_title/ATPopupWindow.h"
#include "pip_title/PIPEditView.h"
#include "platform/Bundle.h"
#include "support/LookCamera.h"
#include "toolkit/ATBorderView.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

namespace {

// A picture standing in for the paused preview: a sky-to-field gradient with a smaller red
// picture where the picture-in-picture clip lies.
QImage previewPicture(const QRect& pip)
{
    QImage picture(544, 306, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 306);
    sky.setColorAt(0, QColor(40, 90, 160));
    sky.setColorAt(0.6, QColor(150, 190, 220));
    sky.setColorAt(0.61, QColor(60, 120, 50));
    sky.setColorAt(1, QColor(30, 70, 30));
    painter.fillRect(picture.rect(), sky);
    painter.fillRect(pip, QColor(200, 40, 40));
    painter.fillRect(pip.adjusted(30, 20, -30, -20), QColor(40, 200, 60));
    return picture;
}

// The overlay's picture host: shows the preview picture under its children.
class PreviewHost : public QWidget {
public:
    explicit PreviewHost(const QImage& picture) : _picture(picture) { resize(picture.size()); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, _picture); }

private:
    QImage _picture;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    testsupport::LookCamera camera;

    const QRect pipWidget(300, 40, 192, 108);  // Qt's top-down coordinates
    const QImage picture = previewPicture(pipWidget);
    PreviewHost host(picture);
    host.setWindowTitle(QStringLiteral("Preview"));
    host.move(40, 40);
    PIPEditView overlay(QRect(0, 0, 544, 306), &host);
    overlay.setInitWidth(pipWidget.width());
    overlay.setInitHeight(pipWidget.height());
    const QRectF pipRect(pipWidget.x(), 306 - pipWidget.y() - pipWidget.height(), pipWidget.width(),
                         pipWidget.height());
    overlay.setDragRect(pipRect);
    host.show();
    const QRect area(host.mapToGlobal(QPoint()), host.size());
    camera.photograph(QStringLiteral("pip-edit-normal"), 300, area);

    // Eyedropper mode over a snapshot, a tolerance circle being dragged out from the green.
    overlay.setIsAbsorbColor(true);
    overlay.setDragRect(pipRect, picture);
    const QPoint click(396, 94);
    QTest::mouseMove(&overlay, click);
    QTest::mousePress(&overlay, Qt::LeftButton, {}, click);
    QTest::mouseMove(&overlay, click + QPoint(40, 30));
    camera.photograph(QStringLiteral("pip-edit-eyedropper"), 300, area);
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, click + QPoint(40, 30));

    // The help balloon, photographed in the middle of its effect.
    ATPopupWindow balloon;
    auto* bubble = new ATBorderView;
    auto* label = new QLabel(QStringLiteral("Click the colour to make transparent, then drag\n"
                                            "away from it to set how close colours must be."),
                             bubble);
    label->setStyleSheet(QStringLiteral("color: white"));
    label->setGeometry(12, 10, 296, 50);
    balloon.setContentView(bubble);
    balloon.setGeometry(150, 200, 320, 85);
    balloon.setWindowOpacity(0.9);
    balloon.popup();
    QTest::qWait(150);
    camera.photograph(QStringLiteral("pip-edit-popup-effect"), 0, QRect(0, 0, 640, 400));
    QTest::qWait(600);
    camera.photograph(QStringLiteral("pip-edit-popup"), 100, QRect(0, 0, 640, 400));
    return camera.exitCode();
}
