// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class InfoAlertController;

// The alert that asks before the computer shuts down at the end of an export: "Shut Down"
// and "Cancel", and a text that counts the seconds down inside the alert's own modal loop.
// With a length of N seconds it shows N, N - 1, ..., 0 one second apart and gives up waiting
// one second after 0, which counts as "Shut Down".
class ShutDownCountDown : public QObject {
    Q_OBJECT
public:
    explicit ShutDownCountDown(QObject* parent = nullptr);
    ~ShutDownCountDown() override;

    void setLength(int seconds) { _length = seconds; }
    int length() const { return _length; }

    // Runs the alert through the export's modal runner; true when the computer is to shut
    // down ("Shut Down" pressed or the countdown ran out), false on "Cancel".
    bool run();

    InfoAlertController& alert() const { return *_alert; }
    // The result of an alert that the countdown ended.
    static constexpr int AbortedReturn = -1000;

    // The informative text for `seconds` left.
    static QString informativeText(int seconds);

signals:
    // The alert now shows `seconds` left.
    void counted(int seconds);

private:
    void timerFired();
    void updateShutDownMsg();

    InfoAlertController* _alert;  // owned
    QTimer _timer;
    int _length = 30;
    int _count = 0;
};
