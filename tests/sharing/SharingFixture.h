// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeKeyring.h"
#include "FakeOAuthProvider.h"
#include "platform/DialogService.h"
#include "platform/UserDefaults.h"
#include "sharing/ShareAuthorDelegate.h"
#include "sharing/SignInSheet.h"
#include "support/RecordingDesktop.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace sharingtest {

// Alerts written down as "title | message".
class RecordingDialogs : public platform::DialogService {
public:
    QStringList alerts;
    void showAlert(const platform::AlertText& alert) override
    {
        alerts << alert.message + QStringLiteral(" | ") + alert.informative;
    }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
};

// The Share window's side: sign-in changes and page enabling, written down.
class RecordingAuthorDelegate : public ShareAuthorDelegate {
public:
    QStringList calls;
    void youtubeAuthrizeDidChanged(bool signedIn) override { calls << QStringLiteral("youtube %1").arg(signedIn); }
    void facebookAuthrizeDidChanged(bool signedIn) override { calls << QStringLiteral("facebook %1").arg(signedIn); }
    void setPageEnable(bool enable) override { calls << QStringLiteral("enable %1").arg(enable); }
};

// A sheet that shows nothing: it keeps the page asked for and ends like the real one.
class FakeSheet : public QObject, public sharing::SignInSheet {
public:
    QUrl shownPage;
    bool waiting = false;
    bool up = false;
    QList<sharing::SignInSheetDelegate*> delegates;

    void setAuthorDelegate(sharing::SignInSheetDelegate* delegate) override
    {
        if (!delegates.contains(delegate))
            delegates.append(delegate);
    }
    void removeAuthorDelegate(sharing::SignInSheetDelegate* delegate) override { delegates.removeAll(delegate); }
    void loadWebViewInWindow(QWidget*, const QUrl& url) override;
    void showWaitingPage(QWidget*) override;
    void closeShareViewWindow() override;
    void runPageScript(const QString&) override {}
};

// Types `text` into `field` one key event per character (QTest's key clicks take ASCII only).
void typeText(QWidget* field, const QString& text);

// A private user-defaults file, the fake keyring, desktop and alerts for each test.
class SharingFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The user-defaults file's bytes as they are on disk.
    QByteArray defaultsFileBytes() const;

    QTemporaryDir _dir;
    std::unique_ptr<platform::UserDefaults> _defaults;
    FakeKeyring _keyring;
    testsupport::RecordingDesktop _desktop;
    RecordingDialogs _dialogs;
};

}  // namespace sharingtest
