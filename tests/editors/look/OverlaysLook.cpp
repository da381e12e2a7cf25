// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the mosaic and tilt-shift overlays over a generated picture, for a person to look
// at (not a test).
//
//   overlays_look [FOLDER]    writes FOLDER/mosaic-overlay.png, mosaic-overlay-dragged.png,
//                             tiltshift-horizontal.png, tiltshift-turned.png and
//                             tiltshift-narrow.png (FOLDER defaults to $SCREENSHOT_DIR, else
//                             the current folder)
//
// Run it on a display: scripts/screenshots.sh FOLDER overlays_look

#include "editors/MosaicEditView.h"
#include "editors/MosaicEditViewDelegate.h"
#include "editors/TiltShiftEditView.h"
#include "editors/TiltShiftEditViewDatasource.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/LookCamera.h"
#include "support/TestEnvironment.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr QSize kPicture(640, 360);

// A landscape of sky, hills and a road, so that the overlays can be judged against a picture.
QPixmap landscape()
{
    QPixmap picture(kPicture);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kPicture.height());
    sky.setColorAt(0, QColor(70, 120, 190));
    sky.setColorAt(1, QColor(200, 220, 240));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 140, 70));
    painter.drawEllipse(QPointF(160, 330), 300, 120);
    painter.setBrush(QColor(60, 110, 50));
    painter.drawEllipse(QPointF(520, 360), 260, 140);
    painter.setBrush(QColor(110, 100, 90));
    painter.drawPolygon(QPolygonF({{300, 360}, {380, 360}, {330, 230}, {322, 230}}));
    painter.setBrush(QColor(250, 230, 120));
    painter.drawEllipse(QPointF(520, 70), 30, 30);
    return picture;
}

class LookMosaics : public MosaicEditViewDataSource {
public:
    int numberOfItemsInMosaicEditView(MosaicEditView*) const override { return 2; }
    int mosaicEditViewSelectedIndex(MosaicEditView*) const override { return 0; }
    MosaicEditItem mosaicEditViewItemAtIndex(MosaicEditView*, int index) const override
    {
        return index == 0 ? MosaicEditItem{0.35, 0.4, 0.3, 0.3} : MosaicEditItem{0.8, 0.7, 0.15, 0.2};
    }
};

class LookBand : public TiltShiftEditViewDatasource {
public:
    bool tiltShiftEditViewTiltEnable(TiltShiftEditView*) const override { return true; }
    tagTiltShiftStruct tiltShiftEditViewTiltInfo(TiltShiftEditView*) const override { return record; }
    tagTiltShiftStruct record{};
};

// The landscape in a window with `overlay` over all of it.
class Stage : public QLabel {
public:
    explicit Stage(QWidget* overlay)
    {
        setPixmap(landscape());
        setFixedSize(kPicture);
        overlay->setParent(this);
        overlay->setGeometry(rect());
        move(60, 40);
        show();
        (void)QTest::qWaitForWindowExposed(this);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/overlays-look-home-XXXXXX"));
    testsupport::usePrivateHome(home.path());
    QApplication app(argc, argv);
    ApplicationLook::install();
    InitAppSetting();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    testsupport::LookCamera camera;

    {
        LookMosaics mosaics;
        auto* mosaic = new MosaicEditView;
        mosaic->setDataSource(&mosaics);
        Stage stage(mosaic);
        camera.photograph(QStringLiteral("mosaic-overlay"), 400, stage.frameGeometry());
        // Halfway through a drag of the top right corner up and to the right.
        const QPoint corner = QPointF(0.5 * kPicture.width(), 0.25 * kPicture.height()).toPoint();
        QTest::mouseMove(mosaic, corner);
        QTest::mousePress(mosaic, Qt::LeftButton, Qt::NoModifier, corner);
        QTest::mouseMove(mosaic, corner + QPoint(60, -40));
        camera.photograph(QStringLiteral("mosaic-overlay-dragged"), 400, stage.frameGeometry());
        QTest::mouseRelease(mosaic, Qt::LeftButton, Qt::NoModifier, corner + QPoint(60, -40));
    }
    const struct {
        const char* name;
        tagTiltShiftStruct record;
    } bands[] = {{"tiltshift-horizontal", {50, 50, 30, 0, 0}},
                 {"tiltshift-turned", {40, 60, 25, 30, 0}},
                 {"tiltshift-narrow", {50, 50, 6, 0, 0}}};
    for (const auto& band : bands) {
        LookBand source;
        source.record = band.record;
        auto* tiltShift = new TiltShiftEditView;
        tiltShift->setDataSource(&source);
        Stage stage(tiltShift);
        camera.photograph(QString::fromLatin1(band.name), 400, stage.frameGeometry());
    }
    return camera.exitCode();
}
