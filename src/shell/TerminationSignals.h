// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the main thread, so that a request to end the
// program from outside takes the program's own quit road. The handler only writes a byte
// to a socket pair, which the event loop reads. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return _notifier != nullptr; }

signals:
    void terminationRequested();

private:
    void readSignals();

    QSocketNotifier* _notifier = nullptr;
};
