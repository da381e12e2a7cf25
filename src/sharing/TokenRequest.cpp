// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/TokenRequest.h"

namespace sharing {

// Builds a request with its time-out, redirect rule and optional bearer header.
QNetworkRequest TokenRequest::make(const QUrl& url, int transferTimeoutMs, const QByteArray& bearer)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    // Set explicitly because Qt's default policy would also follow redirects to other origins.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer);
    return request;
}

}  // namespace sharing
