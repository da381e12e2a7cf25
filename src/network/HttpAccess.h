// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkAccessManager>

namespace network {

// The network access of every client: its http and https replies are HttpExchanges, so that
// every byte of every answer is counted as it comes, whatever its status (Qt's own HTTP takes
// in the page of a 401 or 407 whole before it tells anything). A request without a redirect
// policy or a transfer time-out of its own takes this manager's. Other schemes are Qt's.
class HttpAccess : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override;
};

}  // namespace network
