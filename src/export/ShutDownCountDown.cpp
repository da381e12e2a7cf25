// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ShutDownCountDown.h"

#include "dialogs/InfoAlertController.h"
#include "export/ExportModalRunner.h"
#include "platform/Bundle.h"

#include <QLabel>

// Counts down inside a modal alert and turns its result into a yes or no. run resets _count from
// _length and blocks in the modal runner; meanwhile each timer tick queues updateShutDownMsg,
// which shows _count and then lowers it, or ends the alert once it is below 0. A new length
// therefore takes effect at the next run.
ShutDownCountDown::ShutDownCountDown(QObject* parent) : QObject(parent), _alert(new InfoAlertController)
{
    _alert->setAlertPanelMessage(
        {.message = platform::LocalizedString(QStringLiteral("AutoShutDownMsgText"),
                                              QStringLiteral("Are you sure you want to shut down your computer now?")),
         .informative = informativeText(_length),
         .defaultButton = platform::LocalizedString(QStringLiteral("Shut Down")),
         .alternateButton = platform::LocalizedString(QStringLiteral("Cancel"))});
    _timer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this, &ShutDownCountDown::timerFired);
}

ShutDownCountDown::~ShutDownCountDown()
{
    delete _alert;
}

QString ShutDownCountDown::informativeText(int seconds)
{
    return platform::LocalizedString(
               QStringLiteral("AutoShutDowninformativeText"),
               QStringLiteral("If you do nothing, the computer will shut down automatically in %d seconds."))
        .replace(QStringLiteral("%d"), QString::number(seconds));
}

bool ShutDownCountDown::run()
{
    _count = _length;
    _timer.start();
    // Called by hand so the first number does not wait a second. With a length of 2 the alert
    // shows 2, 1 and 0 at about 0, 1 and 2 seconds and ends at 3.
    timerFired();
    const int answer = ExportModalRunner::current().runModal(*_alert);
    _timer.stop();
    return answer == InfoAlertController::DefaultReturn || answer == AbortedReturn;
}

void ShutDownCountDown::timerFired()
{
    if (_count < 0)
        _timer.stop();
    // Queued, so that the text changes from inside the alert's modal loop.
    QMetaObject::invokeMethod(this, &ShutDownCountDown::updateShutDownMsg, Qt::QueuedConnection);
}

void ShutDownCountDown::updateShutDownMsg()
{
    if (_count < 0) {
        // An update may still be queued when the alert has closed; the check keeps it from ending
        // an alert that is no longer shown.
        if (_alert->isVisible())
            _alert->done(AbortedReturn);
        return;
    }
    _alert->txtInformative()->setText(informativeText(_count));
    emit counted(_count);
    --_count;
}
