// SPDX-License-Identifier: GPL-3.0-or-later
#include "PIPInspectorFixture.h"

#include "engine/render/StreamSource.h"
#include "model/core/GlobalKeys.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "player/PlayerBackgroundView.h"
#include "player/PlayerSurface.h"
#include "support/TestEnvironment.h"

#include <QCursor>
#include <QTest>

using namespace rendertest;

namespace {

// Left of and above every window.
constexpr QPoint kPointerAway(-100, -100);

}  // namespace

QVariantMap pipPlacement(double x, double y, double width, double height)
{
    return {{kPIPPointXKey, x},
            {kPIPPointYKey, y},
            {kPIPScaleWidthKey, width},
            {kPIPScaleHeightKey, height},
            {kPIPAngleKey, 0.0}};
}

void PIPInspectorFixture::SetUp()
{
    static const bool slices = SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    ASSERT_TRUE(slices);
    // The pointer starts off every window, wherever a test before it in the process left it:
    // moved onto a widget where it already is, it would send no move, and the overlay would
    // never see the hover that picks what a drag does.
    QCursor::setPos(kPointerAway);
    QCoreApplication::processEvents();
    LibraryFixture::SetUp();
    render::StreamSource::attach();
    ComPtr<IClip> blue;
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, fileResource(mediaFile("blue", 0)).get()}, blue.put());
    auto main = std::make_shared<VideoClip>(blue.get());
    main->setClipType(ClipType::Video);
    ASSERT_TRUE(track(TrackType::Video)->addClip(main, 0));
    ComPtr<IClip> overlay;
    // Through the media list, so that the clip knows its picture's size.
    const auto media = mediaResource(_picture());
    ASSERT_TRUE(media);
    timeline().service()->CreateClip({NLE_CLIP_PIP_VIDEO, media->resource()}, overlay.put());
    clip = PIPClip::clipWithPointer(overlay.get());
    clip->setClipType(ClipType::PIPVideo);
    ASSERT_TRUE(track(TrackType::PIP)->addClip(clip, 0));
    timeline().autoAdjustPIPTracks();
    clip->setPIPPositionConfig(pipPlacement(0.25, 0.25, 0.5, 0.5), 0);
}

void PIPInspectorFixture::TearDown()
{
    delete window;
    timeline().setCurProjectType(0);
    LibraryFixture::TearDown();
}

PIPWndController& PIPInspectorFixture::open(bool modal)
{
    window = new PIPWndController;
    window->editPIP(clip);
    if (modal)
        window->setWindowModality(Qt::ApplicationModal);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    return *window;
}

void PIPInspectorFixture::click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QColor PIPInspectorFixture::previewAt(double x, double y) const
{
    auto* surface = window->playerView()->findChild<playback::PlayerSurface*>();
    return surface ? colourAt(surface->picture(), x, y) : QColor();
}

bool PIPInspectorFixture::previewShows(double x, double y, const QColor& colour) const
{
    return testsupport::waitUntil([&] { return near(previewAt(x, y), colour); }, kRenderTimeout);
}
