// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

// The object the page gets as "controller": the one method TQClientFunction_, handed on to
// the bridge. A page's deleteLater() on it is ignored.
class BridgeEndpoint : public QObject {
    Q_OBJECT
public:
    explicit BridgeEndpoint(std::function<QString(const QString&)> handler);

    Q_INVOKABLE QString TQClientFunction_(const QString& text) { return _handler(text); }

protected:
    bool event(QEvent* event) override;

private:
    std::function<QString(const QString&)> _handler;
};
