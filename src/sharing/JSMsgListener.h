// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVariant>
#include <QVariantMap>

#include <optional>

class KZWebView;

// A listener of the web page bridge (DistributeJSMsg): each page function it answers returns
// the reply for the message's "paras"; the default bodies answer nothing (std::nullopt), and
// the reply stays what it was.
class JSMsgListener {
public:
    using Reply = std::optional<QVariantMap>;
    virtual ~JSMsgListener() = default;

    virtual Reply getVersion(const QVariant& paras) { return noReply(paras); }
    virtual Reply showStyle(const QVariant& paras) { return noReply(paras); }
    virtual Reply authCallback(const QVariant& paras) { return noReply(paras); }
    virtual Reply resizeWindow(const QVariant& paras) { return noReply(paras); }
    virtual Reply authCancelCallback(const QVariant& paras) { return noReply(paras); }
    virtual Reply closeWebWindow(const QVariant& paras) { return noReply(paras); }
    // A page finished loading in `view`.
    virtual void webViewDidFinishLoad(KZWebView* view) { (void)view; }

private:
    static Reply noReply(const QVariant&) { return std::nullopt; }
};
