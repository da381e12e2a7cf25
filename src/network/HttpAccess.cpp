// SPDX-License-Identifier: GPL-3.0-or-later
#include "network/HttpAccess.h"

#include "network/HttpExchange.h"

namespace network {

// Answers http and https requests with an HttpExchange. The exchange takes its redirect policy and
// time-out from the request alone, so the manager's values are copied in where the request has
// none; a time-out of 0 counts as none.
QNetworkReply* HttpAccess::createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData)
{
    const QString scheme = request.url().scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    QNetworkRequest own = request;
    if (!own.attribute(QNetworkRequest::RedirectPolicyAttribute).isValid())
        own.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirectPolicy());
    if (own.transferTimeout() == 0)
        own.setTransferTimeout(transferTimeout());
    return new HttpExchange(operation, own, outgoingData, this);
}

}  // namespace network
