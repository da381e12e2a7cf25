// SPDX-License-Identifier: GPL-3.0-or-later
#include "SharingFixture.h"

#include "sharing/SignInTokens.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

namespace sharingtest {

// Carries out the shared fakes of the sharing tests: key events sent straight to a widget, a sheet
// that tracks its state and tells its delegates, and the services installed around each test.
// SetUp and TearDown swap process-wide pointers, so a test must finish with the fakes before
// TearDown removes them.
void typeText(QWidget* field, const QString& text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(field, &release);
    }
}

void FakeSheet::loadWebViewInWindow(QWidget*, const QUrl& url)
{
    shownPage = url;
    waiting = false;
    up = true;
    for (sharing::SignInSheetDelegate* delegate : delegates)
        delegate->setPageEnable(false);
}

void FakeSheet::showWaitingPage(QWidget* parent)
{
    // Loading clears the waiting flag, so it is set afterwards.
    loadWebViewInWindow(parent, QUrl());
    waiting = true;
}

void FakeSheet::closeShareViewWindow()
{
    up = false;
    // The list is copied and emptied first, because a delegate may add or remove itself while it
    // is being told.
    const QList<sharing::SignInSheetDelegate*> ending = delegates;
    delegates.clear();
    for (sharing::SignInSheetDelegate* delegate : ending) {
        delegate->setPageEnable(true);
        delegate->sheetDidEnd();
    }
}

void SharingFixture::SetUp()
{
    _defaults = std::make_unique<platform::UserDefaults>(_dir.filePath(QStringLiteral("defaults.plist")));
    platform::UserDefaults::setStandardUserDefaults(_defaults.get());
    sharing::TokenKeyring::install(&_keyring);
    platform::DesktopServices::install(&_desktop);
    platform::DialogService::install(&_dialogs);
    // Follows the keyring's installation, so that forgetting works on the fake one.
    for (const char* social : {"google", "facebook"})
        sharing::SignInTokens::shared().forget(QLatin1String(social));
}

void SharingFixture::TearDown()
{
    // Tokens are forgotten while the fakes are still installed, leaving none to the next test.
    for (const char* social : {"google", "facebook"})
        sharing::SignInTokens::shared().forget(QLatin1String(social));
    platform::DialogService::install(nullptr);
    platform::DesktopServices::install(nullptr);
    sharing::TokenKeyring::install(nullptr);
    platform::UserDefaults::setStandardUserDefaults(nullptr);
}

QByteArray SharingFixture::defaultsFileBytes() const
{
    // Writes pending changes out first; otherwise the bytes could be older than the settings.
    _defaults->synchronize();
    QFile file(_dir.filePath(QStringLiteral("defaults.plist")));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace sharingtest
