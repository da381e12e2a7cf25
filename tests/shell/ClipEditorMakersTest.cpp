// The clip editors the program registers with the main window: its Crop command opens the
// real crop window on the selected clip, modally, and the window given back frees it.

#include "MainWindowFixture.h"

#include "editors/CropViewWndCtrl.h"
#include "model/core/GlobalData.h"
#include "shell/ClipEditorMakers.h"
#include "toolkit/ImageButton.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

TEST_F(MainWindowFixture, TheCropCommandOpensTheCropWindowOnTheSelectedClip)
{
    installClipEditorMakers(controller());
    timeline().clearTimeline(g_projectType);
    const std::shared_ptr<CommonClip> clip = place(ClipTypeVideo, 3000);
    clip->setFocus(true);
    postProjectChanged(true);
    controller().updateButtonState();
    ASSERT_TRUE(window().cropButton()->isEnabled());

    CropViewWndCtrl* opened = nullptr;
    bool blocked = false;
    QTimer::singleShot(200, [&] {
        opened = qobject_cast<CropViewWndCtrl*>(QApplication::activeModalWidget());
        blocked = window().isBlocked();
        if (opened)
            opened->cancelAction();
    });
    QTest::mouseClick(window().cropButton(), Qt::LeftButton);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(window().isBlocked());
    EXPECT_EQ(std::static_pointer_cast<VideoClip>(clip)->getCropRect(), NLECropRect{});
}
