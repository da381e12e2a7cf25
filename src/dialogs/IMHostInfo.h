// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace platform {
class Bundle;
}

// The product's identity and web links, read from the bundle's "Info.plist" (a translated
// value in "InfoPlist.strings" wins). A link that is not configured falls back to the
// product's redirect link with a code naming the link (see rvlString()), or is empty.
class IMHostInfo {
public:
    IMHostInfo() = delete;

    // "CFBundleName", else "CFBundleDisplayName"; "" when both are missing.
    static QString productName();
    // "CFBundleDisplayName"; "".
    static QString displayName();
    // "CFBundleVersion"; "".
    static QString shortVersion();
    static QString version();
    // The picture named by "CFBundleIconFile" (an "icns" resource first, then one of any
    // type), else the desktop's generic application icon.
    static QIcon icon();
    static QString copyright();
    // "CFBundleIdentifier"; a null string when missing.
    static QString bundleID();

    static QString homePageURL();
    static QString supportURL();
    static QString helpOnlineURL();
    static QString customerServiceURL();
    static QString productPageURL();
    static QString custom1URL();
    static QString custom2URL();
    static QString custom3URL();
    static QString custom4URL();
    static QString custom5URL();
    static QString jumpRVLInstallURL();
    static QString jumpRVLUpdateURL();
    // "SurveyURL" only; "".
    static QString surveyURL();
    // "LiveChatURL", else supportURL().
    static QString liveChatURL();
    // True unless "NoRVLJump" is set and true. The link getters do not ask it.
    static bool shouldJumpRVL();

    // Any other value of the product information, as text (translated when the bundle has a
    // translation); "" when missing.
    static QString infoString(const QString& key);

    // The bundle read (not owned); nullptr goes back to the main bundle. For tests.
    static void setBundle(const platform::Bundle* bundle);

private:
    friend QString rvlString();

    static const platform::Bundle& bundle();
    // The readable picture file of the bundle named `name`, or "".
    static QString iconFile(const QString& name);
    // One of the product's web links: the key of its configured address and the code that
    // names it on the redirect page.
    struct WebLink {
        QString key;
        QString code;
    };
    // The configured address of the link's key when not empty, else the redirect base with
    // "&m=" and the link's code when there is one, else "".
    static QString linkFor(const WebLink& link);
};

// The redirect link base "http://www.<maker>.com/go.php?pid=<PID>&vid=<CFBundleVersion>",
// <maker> being the second component of "CFBundleIdentifier" in lower case (the values
// percent-encoded); "" when "PID" or the version is missing or the identifier has fewer than
// three components (or a second that is no host name).
QString rvlString();

// The first of `languages` (most preferred first) whose language is "ja", "de" or "en"
// ("de-AT" counts as "de"); "en" when none is.
QString GetPreferedLanguage(const QStringList& languages);
// The same over the user's interface languages.
QString GetPreferedLanguage();
