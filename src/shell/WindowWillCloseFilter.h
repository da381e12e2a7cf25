// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Application-wide: posts WindowWillCloseNotification (object: the window, as
// platform::notificationObject) when a window is closed, that is when a close event was
// accepted and the window hides. A refused close posts nothing. Install one on the
// application (qApp->installEventFilter); it only watches.
class WindowWillCloseFilter : public QObject {
    Q_OBJECT
public:
    static const QString WindowWillCloseNotification;

    explicit WindowWillCloseFilter(QObject* parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Windows whose close event is being delivered now.
    QSet<QObject*> _closing;
};
