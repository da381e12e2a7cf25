// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// The product's web links as actions for menu items, buttons and link labels: each opens
// one link of IMHostInfo in the browser.
class SharedLinkManager : public QObject {
    Q_OBJECT
public:
    // The one instance, made on first use (main thread).
    static SharedLinkManager& sharedLinkManager();

    // Opens `link` through the desktop services: only a well-formed http or https link is
    // opened; an empty one does nothing, anything else is refused with a log line.
    static void openURL(const QString& link);

public slots:
    void openSupportURL();
    void openCustomerServiceURL();
    void openHomePageURL();
    void openHelpOnlineURL();
    void openProductPageURL();
    void openSurveyURL();

private:
    SharedLinkManager() = default;
};
