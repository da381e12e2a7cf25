// SPDX-License-Identifier: GPL-3.0-or-later
// The windows a user meets besides the skinned main window, with the application's look
// installed as the program installs it at start-up: each window's own background and every
// text field, list, pop-up button and number field it shows are dark (no white field on a dark
// page), and each opens wholly on its screen. Standard Qt windows (file dialog, message box,
// menu) stand for every place that shows one.

#include "MainWindowFixture.h"

#include "dialogs/InfoAlertController.h"
#include "export/AdvancedSettingWndController.h"
#include "export/ExportKeys.h"
#include "export/ExportProgressWndController.h"
#include "library/InspectorWindowController.h"
#include "pip_title/ColorWell.h"
#include "sharing/FacebookViewController.h"
#include "sharing/YoutubePageViewController.h"
#include "shell/PreferencesWndController.h"
#include "toolkit/ApplicationLook.h"
#include "toolkit/ScreenFitFilter.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

bool isDark(const QColor& colour)
{
    return colour.lightnessF() < 0.35;
}

// The point is in the widget's own coordinates. grab() renders the widget with its children
// instead of reading the screen, so a window lying on top does not alter the colour.
QColor pixelAt(QWidget& widget, const QPoint& point)
{
    return widget.grab(QRect(point, QSize(1, 1))).toImage().pixelColor(0, 0);
}

// A point of the window that no visible child covers: its own background.
std::optional<QPoint> ownBackground(QWidget& window)
{
    // Tries a grid of points 6 pixels apart, row by row, starting 4 pixels in to keep off the
    // window's edge. A gap narrower than the step can be missed.
    for (int y = 4; y < window.height() - 4; y += 6) {
        for (int x = 4; x < window.width() - 4; x += 6) {
            if (!window.childAt(x, y))
                return QPoint(x, y);
        }
    }
    // A window wholly covered by its children ends here, and the test then fails instead of
    // judging a child's colour as the window's.
    return std::nullopt;
}

// The fields a user types into or picks from, as shown.
QList<QWidget*> visibleFields(QWidget& window)
{
    QList<QWidget*> fields;
    // The search goes through all levels, so a line edit inside an editable combo box or a spin
    // box is also checked by itself.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        // Lists and text areas are scroll areas that show content of their own. A plain
        // QScrollArea only holds a page of other widgets, so it is left out and its children are
        // judged instead.
        const bool scrolling = qobject_cast<QAbstractScrollArea*>(child) && !qobject_cast<QScrollArea*>(child);
        const bool field = scrolling || qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child)
                           || qobject_cast<QAbstractSpinBox*>(child);
        // Very small fields are skipped because faceOf needs room to stay inside the frame.
        if (field && child->isVisible() && child->width() > 8 && child->height() > 8)
            fields << child;
    }
    return fields;
}

// Where a field shows its own face: inside its frame, clear of its text.
QPoint faceOf(QWidget& field)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&field)) {
        const QWidget* viewport = area->viewport();
        // The viewport's bottom right corner is the part that text or rows starting at the top
        // left reach last. With a 200 by 100 viewport placed at (1, 1) in the field, the point
        // (197, 97) maps to (198, 98).
        return viewport->mapTo(&field, QPoint(viewport->width() - 3, viewport->height() - 3));
    }
    // Low in the middle, under the text line: a field of 120 by 24 is read at (60, 20).
    return {field.width() / 2, field.height() - 4};
}

// The application's look for one test, and the look before it back afterwards.
class WindowLook : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shelltest::loadSkinSlices());
        // The style is kept by name, not by pointer, because QApplication deletes the old style
        // when another is set. Both values must be read before install() changes them.
        _style = QApplication::style()->name();
        _palette = QApplication::palette();
        ASSERT_TRUE(ApplicationLook::install());
    }
    void TearDown() override
    {
        ScreenFitFilter::remove();
        // The style goes back before the palette, since setting a style can change the
        // application's palette.
        QApplication::setStyle(QStyleFactory::create(_style));
        QApplication::setPalette(_palette);
    }

private:
    QString _style;
    QPalette _palette;
};

using Shown = std::shared_ptr<QWidget>;

// For a window made with new: the last Shown to go deletes it.
template <class Window>
Shown owned(Window* window)
{
    return Shown(window);
}

// For a window that the application shares and keeps: it is only hidden when the test is done with
// it, as deleting it would leave its owner with a dangling pointer.
Shown borrowed(QWidget* window)
{
    return Shown(window, [](QWidget* shown) { shown->hide(); });
}

}  // namespace

TEST_F(WindowLook, EverySecondaryWindowIsDarkWithDarkFieldsAndOnScreen)
{
    const struct {
        const char* name;
        // A function, so that each window is built in its own turn of the loop, with the look
        // already installed.
        std::function<Shown()> open;
    } windows[] = {
        {"export progress",
         [] {
             auto* window = new ExportProgressWndController;
             window->showProgressWindow();
             return owned(window);
         }},
        {"advanced settings (Config)",
         [] {
             auto* window = new AdvancedSettingWndController;
             QComboBox* frameRate = window->popUp(VideoFrameRateKey);
             frameRate->setCurrentIndex(frameRate->findText(AdvancedSettingWndController::customTitle()));
             window->customParamer();
             window->show();
             return owned(window);
         }},
        {"alert with its details",
         [] {
             auto* window = new InfoAlertController;
             window->setAlertPanelMessage({.message = QStringLiteral("Some files could not be added."),
                                           .informative = QStringLiteral("Informative"),
                                           .details = QStringLiteral("a.mp4\nb.mp4"),
                                           .detailsButton = QStringLiteral("Details"),
                                           .defaultButton = QStringLiteral("OK")});
             // visibleFields passes over hidden children, so the details have to be open for their
             // field to be checked.
             window->setShowDetails(true);
             window->show();
             return owned(window);
         }},
        {"colour panel",
         [] {
             QColorDialog* panel = ColorWell::sharedPanel();
             panel->show();
             return borrowed(panel);
         }},
        {"file dialog",
         [] {
             auto* window = new QFileDialog;
             // A native dialog would be drawn by the platform, outside the look under test.
             window->setOption(QFileDialog::DontUseNativeDialog);
             window->show();
             return owned(window);
         }},
        {"message box",
         [] {
             auto* window = new QMessageBox(QMessageBox::Warning, QStringLiteral("Dravonix Video Editor"),
                                            QStringLiteral("Do you want to save the changes?"),
                                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
             // show() returns at once, where exec() would wait for an answer that nobody gives.
             window->show();
             return owned(window);
         }},
        {"menu",
         [] {
             auto* menu = new QMenu;
             menu->addAction(QStringLiteral("Cut"));
             menu->addAction(QStringLiteral("Copy"));
             menu->addSeparator();
             menu->addAction(QStringLiteral("Delete"));
             // popup() does not block, unlike exec(). The entries are drawn by the menu and are
             // not child widgets, so its background is read at the first grid point.
             menu->popup(QPoint(40, 40));
             return owned(menu);
         }},
        {"YouTube page",
         [] {
             auto* window = new YoutubePageViewController;
             window->show();
             return owned(window);
         }},
        {"Facebook page",
         [] {
             auto* window = new FacebookViewController;
             window->show();
             return owned(window);
         }},
        {"media information",
         [] {
             auto* window = new InspectorWindowController;
             window->show();
             return owned(window);
         }},
        {"preferences", [] { return borrowed(&PreferencesWndController::showPreferencesWindow()); }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        // The handle lives for one turn, so this window is deleted or hidden before the next one
        // opens.
        const Shown window = w.open();
        // Positions and sizes are read only after the window is exposed. An ASSERT that fails here
        // ends the test for the remaining windows too, while the EXPECTs below let it go on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const std::optional<QPoint> background = ownBackground(*window);
        ASSERT_TRUE(background.has_value());
        EXPECT_TRUE(isDark(pixelAt(*window, *background))) << pixelAt(*window, *background).name().toStdString();
        for (QWidget* field : visibleFields(*window)) {
            const QColor face = pixelAt(*field, faceOf(*field));
            EXPECT_TRUE(isDark(face)) << field->metaObject()->className() << " " << face.name().toStdString();
        }
        // The available area leaves out space the desktop reserves, such as panels, and
        // frameGeometry() includes the title bar, so the whole framed window must fit.
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window->frameGeometry()));
    }
}
