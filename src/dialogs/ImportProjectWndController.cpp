// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ImportProjectWndController.h"

#include "dialogs/ProgressSpinner.h"
#include "dialogs/WindowSheet.h"
#include "platform/Bundle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QtDebug>

namespace {

// The layout "ImportProjectWnd".
constexpr int kWidth = 360;
// With the spacing of 16 set in the constructor, the text gets 360 - 2 * 20 - 32 - 16 = 272 of the
// width and wraps beyond that.
constexpr int kMargin = 20;
constexpr int kSpinnerSize = 32;

}  // namespace

ImportProjectWndController::ImportProjectWndController(QWidget* parent)
    : QDialog(parent), _lblTaskDescription(new QLabel(platform::LocalizedString(QStringLiteral("ImportingProject")))),
      _progShower(new ProgressSpinner)
{
    setFixedWidth(kWidth);
    _lblTaskDescription->setTextFormat(Qt::PlainText);
    _lblTaskDescription->setWordWrap(true);
    _progShower->setFixedSize(kSpinnerSize, kSpinnerSize);
    // The label and the spinner are created without a parent; adding them to the layout installed
    // on this dialog makes the dialog their owner.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(16);
    layout->addWidget(_progShower);
    layout->addWidget(_lblTaskDescription, 1);
    // The sheet is named after its task, in its frame and for assistive tools.
    setWindowTitle(_lblTaskDescription->text());
    adjustSize();
}

void ImportProjectWndController::setTaskDescription(const QVariant& description)
{
    // The type must be exactly QString: a number or a byte array, which QVariant could turn into
    // text, leaves label and title as they were.
    if (description.typeId() == QMetaType::QString) {
        _lblTaskDescription->setText(description.toString());
        setWindowTitle(description.toString());
    }
}

void ImportProjectWndController::beginSheetForWindow(QWidget* parentWindow)
{
    if (!parentWindow) {
        qWarning() << "parent window can not be nil";
        return;
    }
    // A sheet already up, this one included, is left alone and the spinner is not started again.
    if (!WindowSheet::attachedSheet(parentWindow)) {
        _progShower->startAnimation();
        WindowSheet::beginSheet(this, parentWindow);
    }
    _wndSheetParent = parentWindow;
}

void ImportProjectWndController::endSheet()
{
    // When the window was occupied at the start, this keeps the other dialog's sheet from being
    // ended here. The QPointer reads null once the window is destroyed, and then nothing happens.
    if (!_wndSheetParent || WindowSheet::attachedSheet(_wndSheetParent) != this)
        return;
    WindowSheet::endSheet(this, AbortedReturn);
    _progShower->stopAnimation();
}
