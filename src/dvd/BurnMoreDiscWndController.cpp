// SPDX-License-Identifier: GPL-3.0-or-later
#include "dvd/BurnMoreDiscWndController.h"

#include "dialogs/IMHostInfo.h"
#include "dvd/DiscDrive.h"
#include "dvd/DiscDriveMonitor.h"
#include "export/ExportTextButton.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"
#include "platform/DialogService.h"
#include "toolkit/MyCustomButton.h"

#include <QCloseEvent>
#include <QLabel>

namespace {

// Asks whether to burn another disc and enables the More button just when the drive holds a blank
// disc with enough room. The owner supplies the drive, the space needed and the two button
// actions; signals of the shared drive monitor then repeat the check whenever that drive changes
// or disappears. Each check may rewrite the message, and while the window is visible an unsuitable
// disc also brings an alert and is ejected.
constexpr QSize kWindowSize(420, 150);
constexpr QRect kIconFrame(20, 20, 64, 64);
constexpr QRect kMessageFrame(104, 20, 296, 76);
constexpr QRect kLeftButtonFrame(194, 106, 100, 28);
constexpr QRect kRightButtonFrame(304, 106, 100, 28);
const QColor kDisabledTitle(0x8A, 0x8E, 0x95);

using platform::localized;

// `format` with each "%f" replaced by the next number, six decimals as printf writes them.
QString formatNumbers(QString format, std::initializer_list<double> numbers)
{
    for (const double number : numbers) {
        const qsizetype at = format.indexOf(QStringLiteral("%f"));
        if (at < 0)
            break;
        // Each pass replaces the first "%f" left, so the numbers go in by order: "%f of %f" with
        // 1.5 and 2 becomes "1.500000 of 2.000000". Numbers without a placeholder are dropped.
        format.replace(at, 2, QString::number(number, 'f', 6));
    }
    return format;
}

}  // namespace

BurnMoreDiscWndController::BurnMoreDiscWndController(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      _imgApplicationView(new QLabel(this)), _lblCongratulations(new QLabel(this)),
      _btnMore(makeExportTextButton(localized("BurnMoreButtonTitle", "More"), this)),
      _btnNoThanks(makeExportTextButton(localized("NoThanksButtonTitle", "No,thanks"), this))
{
    setWindowTitle(localized("BurnMoreDiscWindowTitle", "Burn DVD"));
    setFixedSize(kWindowSize);
    _imgApplicationView->setGeometry(kIconFrame);
    _imgApplicationView->setPixmap(IMHostInfo::icon().pixmap(kIconFrame.size()));
    _lblCongratulations->setGeometry(kMessageFrame);
    _lblCongratulations->setWordWrap(true);
    _lblCongratulations->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _btnNoThanks->setGeometry(kLeftButtonFrame);
    _btnMore->setGeometry(kRightButtonFrame);
    // The action is looked up at the click, so it may be set or changed after construction, and a
    // click without one does nothing.
    connect(_btnMore, &QAbstractButton::clicked, this, [this] {
        if (_moreAction)
            _moreAction();
    });
    connect(_btnNoThanks, &QAbstractButton::clicked, this, [this] {
        if (_noThanksAction)
            _noThanksAction();
    });

    DiscDriveMonitor& monitor = DiscDriveMonitor::shared();
    // The monitor reports on every drive, hence the comparison. With this window as context, the
    // connection ends when the window is destroyed.
    connect(&monitor, &DiscDriveMonitor::driveStatusChanged, this, [this](DiscDrive* drive) {
        if (drive == _device)
            freshMoreButtonState();
    });
    connect(&monitor, &DiscDriveMonitor::driveDisappeared, this, [this](DiscDrive* drive) {
        if (drive == _device) {
            // Cleared before the refresh, which then works from a default status and no longer
            // asks the vanished drive.
            _device.clear();
            freshMoreButtonState();
        }
    });
}

void BurnMoreDiscWndController::setDevice(DiscDrive* drive)
{
    // Only stores the drive: the button and message keep their state until freshMoreButtonState()
    // runs.
    _device = drive;
}

void BurnMoreDiscWndController::setMessageTip(const QString& message)
{
    _lblCongratulations->setText(message);
}

QString BurnMoreDiscWndController::messageTip() const
{
    return _lblCongratulations->text();
}

void BurnMoreDiscWndController::setMoreButtonTitle(const QString& title)
{
    // The text colour shows whether the button is enabled, so it is put back after the title
    // changes.
    const QColor colour = _btnMore->textColor();
    _btnMore->setTitle(title);
    _btnMore->setTextColor(colour);
}

void BurnMoreDiscWndController::setNoThanksButtonTitle(const QString& title)
{
    _btnNoThanks->setTitle(title);
}

void BurnMoreDiscWndController::setNoThanksButtonAtRight(bool atRight)
{
    // The present order is read from the positions, so repeating a call changes nothing; otherwise
    // the two buttons swap places.
    const bool isAtRight = _btnNoThanks->x() > _btnMore->x();
    if (isAtRight == atRight)
        return;
    const QPoint noThanks = _btnNoThanks->pos();
    _btnNoThanks->move(_btnMore->pos());
    _btnMore->move(noThanks);
}

bool BurnMoreDiscWndController::freshMoreButtonState()
{
    bool enable = false;
    const DiscMediaStatus status = _device ? _device->status() : DiscMediaStatus{};
    if (!status.present()) {
        writeTip(localized("DVDCreateNoDisc"));
    } else if (!status.blank) {
        writeTip(localized("DVDCreateDiscIsNotBlank"));
        refuseDisc(QStringLiteral("DVDCreateDiscIsNotBlank"));
    } else {
        const double free = static_cast<double>(status.freeBytes());
        WriteLog(
            QStringLiteral("Burn need space:%1, disc free space:%2.").arg(_burnSpace, 0, 'f', 0).arg(free, 0, 'f', 0));
        // A disc with exactly the needed space is accepted. Both values are doubles, as the
        // message format expects.
        if (_burnSpace <= free) {
            writeTip(localized("DVDCreateDiscIsBlank"));
            enable = true;
        } else {
            refuseDisc(QStringLiteral("DVDCreateBurnMoreDiscCapacityNotEnough"));
            writeTip(formatNumbers(localized("BurnNeedMoreSpace", "Burn need space:%f, disc free space:%f."),
                                   {_burnSpace, free}));
        }
    }
    _btnMore->setEnabled(enable);
    // The slice has no disabled look: a greyed title shows it.
    _btnMore->setTextColor(enable ? QColor(Qt::white) : kDisabledTitle);
    return enable;
}

void BurnMoreDiscWndController::writeTip(const QString& text)
{
    // With automatic tips off, a text set through setMessageTip() survives the checks, while the
    // button still follows the disc.
    if (_autoFreshTip)
        _lblCongratulations->setText(text);
}

// While the window is up, a disc it cannot use is refused aloud and ejected.
void BurnMoreDiscWndController::refuseDisc(const QString& alertKey)
{
    // A hidden window still updates its button and message, but shows no alert and leaves the disc
    // in the drive.
    if (!isVisible())
        return;
    platform::DialogService::current().showAlert(
        {.message = platform::LocalizedString(alertKey), .button = localized("OK", "OK")});
    ejectMedia();
}

void BurnMoreDiscWndController::ejectMedia()
{
    if (_device)
        DiscDriveMonitor::shared().eject(_device);
}

void BurnMoreDiscWndController::closeEvent(QCloseEvent* event)
{
    // The close box answers like No-thanks, which decides whether the window goes.
    event->ignore();
    // The event is already ignored, so closing never goes through by itself. Without an action the
    // window is just hidden and can be shown again.
    if (_noThanksAction)
        _noThanksAction();
    else
        hide();
}
