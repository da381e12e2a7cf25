// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopServices.h"
#include "platform/DialogService.h"
#include "platform/FreedesktopServices.h"
#include "platform/ScreenSaverDisplaySleep.h"
#include "platform/UnityLauncherProgress.h"
#include "support/DesktopBusFakes.h"
#include "support/LoggedLines.h"
#include "support/SessionBus.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>
#include <QProcess>
#include <QUrl>

#include <functional>
#include <utility>

namespace {

// Stands in for the programs the desktop would start: records each link handed to it.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    // The file and javascript schemes are caught as well, so a link of theirs that slipped through
    // would be recorded and not handed to the desktop.
    static constexpr const char* kSchemes[] = {"http", "https", "file", "javascript"};

    // QDesktopServices keeps one handler per scheme for the whole process, so two of these objects
    // must not be alive together: the later would take the links, and its destructor would remove
    // the handlers of both. The slot is found by its name.
    OpenedLinks()
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedLinks() override
    {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> links;

public slots:
    void open(const QUrl& url) { links.append(url); }
};

// A connection to a bus that does not exist.
QDBusConnection noBus()
{
    // Nothing makes a socket at this path, so the connection fails and isConnected() is false.
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=") + testsupport::homeFolder() + "/no-such-bus",
                                         QStringLiteral("no-bus"));
}

// Listens on a bus for the launcher entries' "Update" signal, as a dock or task bar does.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    explicit LauncherListener(QDBusConnection bus) : _bus(std::move(bus))
    {
        // The empty service and path match any sender and any object path, so the listener need
        // not know where the program sends from.
        connected = _bus.connect(QString(), QString(), platform::UnityLauncherProgress::kInterface,
                                 QStringLiteral("Update"), this, SLOT(update(QString, QVariantMap)));
    }
    bool connected = false;
    QList<std::pair<QString, QVariantMap>> updates;

public slots:
    void update(const QString& uri, const QVariantMap& properties) { updates.append({uri, properties}); }

private:
    QDBusConnection _bus;
};

// The program's desktop entry for one test.
class DesktopEntryName {
public:
    // The name is global to the application. It is saved before the body replaces it, and the
    // destructor puts it back even when an ASSERT leaves the test early.
    explicit DesktopEntryName(const QString& name) : _saved(QGuiApplication::desktopFileName())
    {
        QGuiApplication::setDesktopFileName(name);
    }
    ~DesktopEntryName() { QGuiApplication::setDesktopFileName(_saved); }

private:
    QString _saved;
};

}  // namespace

// Checks both the answer and what was handed on, with a fresh recorder for each link, so a refusal
// that opened something all the same would fail.
TEST(DesktopServices, OnlyWellFormedWebLinksAreOpened)
{
    struct Case {
        const char* link;
        bool opened;
    };
    // Accepted are http and https in upper or lower case, with a host and without raw spaces or
    // quotes. A $ or ; alone is no reason to refuse.
    const Case cases[] = {
        {"http://example.com/help", true},
        {"https://example.com/support?pid=700&vid=1.0&m=ds", true},
        {"HTTPS://Example.com/", true},
        {"http://example.com/$(touch%20x)", true},  // handed on as a link, never to a shell
        {"http://example.com/a;b", true},
        {"", false},
        {"http://example.com/\"; touch x; \"", false},
        {"https://example.com/a; touch x", false},
        {"$(touch x)", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"example.com", false},
        {"http:///no-host", false},
    };
    platform::FreedesktopServices desktop(noBus());
    for (const Case& c : cases) {
        OpenedLinks opened;
        EXPECT_EQ(desktop.openLink(QString::fromUtf8(c.link)), c.opened) << c.link;
        // Ends the test on a wrong count, because first() below needs a link in the list.
        ASSERT_EQ(opened.links.size(), c.opened ? 1 : 0) << c.link;
        if (c.opened) {
            EXPECT_EQ(opened.links.first(), QUrl(QString::fromUtf8(c.link), QUrl::StrictMode)) << c.link;
            // The first four letters cover http and https alike.
            EXPECT_EQ(opened.links.first().scheme().toLower().left(4), "http") << c.link;
        }
    }
    // Several links contain "touch x": had one reached a shell, a file named x would now lie in
    // the current or the home folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("x")));
    EXPECT_FALSE(QFileInfo::exists(QDir(testsupport::homeFolder()).filePath("x")));
}

// guide/index.html has to be a file, not a folder, and still lie in the given resources once
// symbolic links are resolved.
TEST(DesktopServices, TheGuideOpensOnlyFromItsOwnFolderInTheResources)
{
    // Each case a resource folder laid out by `make` (given the folder and a page elsewhere).
    const QString outside = testsupport::makeScratchFolder("guide-outside") + "/index.html";
    ASSERT_TRUE(testsupport::writeFile(outside, "<html>not the guide</html>"));
    const auto writePage = [](const QString& folder) {
        return QDir().mkpath(folder + "/guide")
               && testsupport::writeFile(folder + "/guide/index.html", "<html></html>");
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        bool opened;
    } cases[] = {
        {"the shipped guide", writePage, true},
        {"no guide", [](const QString&) { return true; }, false},
        {"a folder named like the page",
         [](const QString& folder) { return QDir().mkpath(folder + "/guide/index.html"); }, false},
        {"the page links outside",
         [&](const QString& folder) {
             // The page itself is the link: its path lies in the guide folder but its target does
             // not.
             return QDir().mkpath(folder + "/guide") && QFile::link(outside, folder + "/guide/index.html");
         },
         false},
        {"the guide folder links outside",
         [&](const QString& folder) { return QFile::link(QFileInfo(outside).path(), folder + "/guide"); }, false},
    };
    platform::FreedesktopServices desktop(noBus());
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each case a folder of its own, so a page or link left by one
        // case cannot answer for the next.
        const QString folder = testsupport::makeScratchFolder(QStringLiteral("guide-resources-%1").arg(index++));
        ASSERT_TRUE(c.make(folder));
        OpenedLinks opened;
        EXPECT_EQ(desktop.openGuide(folder), c.opened);
        ASSERT_EQ(opened.links.size(), c.opened ? 1 : 0);
        if (c.opened) {
            // The page is handed on by its canonical path, so the expected link is built from that
            // too; the scratch folder may itself be reached through a link.
            EXPECT_EQ(opened.links.first(),
                      QUrl::fromLocalFile(QFileInfo(folder + "/guide/index.html").canonicalFilePath()));
        }
    }
    EXPECT_FALSE(desktop.openLink(QUrl::fromLocalFile(outside).toString())) << "other file: links stay refused";
}

namespace {

// Records the alerts the services show.
class RecordedAlerts : public platform::DialogService {
public:
    // Takes the process's alerts for as long as the object lives; the destructor uninstalls it, so
    // no pointer to a destroyed object stays behind.
    RecordedAlerts() { platform::DialogService::install(this); }
    ~RecordedAlerts() override { platform::DialogService::install(nullptr); }
    void showAlert(const platform::AlertText& alert) override
    {
        // Both texts go into one string, so a test finds the address whichever of them holds it.
        alerts << alert.message + QLatin1Char(' ') + alert.informative;
    }
    QString chooseFolder(const platform::PanelStart&) override { return {}; }
    QStringList alerts;
};

}  // namespace

// Runs real launcher processes, since the exit code decides about the alert. openLink() tells
// whether the launcher could be started, not whether a browser opened: with exit code 3 it still
// returns true, and the alert follows once the process has ended.
TEST(DesktopServices, ALinkNoBrowserOpensBringsAnAlertWithItsAddress)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("link-launchers"));
    const QString handed = folder + "/handed";
    // Stand-ins for the desktop's launcher: each notes the link it got and ends as one would
    // with a browser (0) and without one (3, as xdg-open does).
    const auto launcher = [&](const char* name, int exitCode) {
        QString path = folder + "/" + name;
        // arg() fills in %1 and %2; the %s meant for printf is no place marker and stays in the
        // script.
        const bool made = testsupport::writeFile(
            path,
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n").arg(handed).arg(exitCode).toUtf8());
        // Without the execute permission the script could not be started, and its case would turn
        // into the one with no launcher.
        EXPECT_TRUE(made && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return path;
    };
    // The query holds a made-up state value, which gives the log check below something that must
    // not appear.
    const QString link = QStringLiteral("https://example.com/help?client_id=editor&state=s3cr3t");
    const struct {
        const char* name;
        QString launcher;
        bool handedOn;
        bool alerted;
    } cases[] = {
        {"a browser opens it", launcher("browser", 0), true, false},
        {"no browser", launcher("no-browser", 3), true, true},
        {"no launcher", folder + "/missing", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The launchers share this file and append to it, so a link noted in the case before would
        // pass for this one's.
        QFile::remove(handed);
        // Both recorders are made before the service and, as locals go in reverse order, outlive
        // it, so nothing it reports is missed.
        RecordedAlerts dialogs;
        testsupport::LoggedLines logged;
        platform::FreedesktopServices desktop(noBus(), c.launcher);
        EXPECT_EQ(desktop.openLink(link), c.handedOn);
        // The launcher has ended and been heard of once its process is gone.
        ASSERT_TRUE(testsupport::waitUntil([] {
            // A QProcess given to deleteLater() goes only when its DeferredDelete event is
            // handled, which processing events outside a running event loop may not do; it is
            // therefore sent here. The wait counts on the processes being children of the
            // application.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return qApp->findChildren<QProcess*>().isEmpty();
        }));
        EXPECT_EQ(QFileInfo::exists(handed), c.handedOn);
        ASSERT_EQ(dialogs.alerts.size(), c.alerted ? 1 : 0);
        if (c.alerted) {
            EXPECT_TRUE(dialogs.alerts.first().contains(link)) << dialogs.alerts.first().toStdString();
            // The log says where, never the request's parameters.
            const QString lines = testsupport::LoggedLines::lines().join(u'\n');
            EXPECT_TRUE(lines.contains(QStringLiteral("https://example.com"))) << lines.toStdString();
            EXPECT_FALSE(lines.contains(QStringLiteral("state"))) << lines.toStdString();
            EXPECT_FALSE(lines.contains(QStringLiteral("/help"))) << lines.toStdString();
        }
    }
}

TEST(DesktopServices, RevealAsksTheFileManagerForTheFilesLink)
{
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    testsupport::DesktopBusFakes fakes(bus.connect());
    ASSERT_TRUE(fakes.isRegistered());
    // The space and the # matter: left unencoded in a link, the # would start a fragment and cut
    // the name short.
    const QString file = testsupport::makeScratchFolder("reveal") + "/my clip #1.mov";
    ASSERT_TRUE(testsupport::writeFile(file, "x"));

    OpenedLinks opened;
    platform::FreedesktopServices desktop(bus.connect());
    desktop.revealFile(file);
    // The request travels over the bus, so it is recorded some time after revealFile() was called.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !fakes.calls().isEmpty(); }));
    const auto call = fakes.calls().first();
    EXPECT_EQ(call.method, "ShowItems");
    // The name has to arrive as my%20clip%20%231.mov; the check after this one decodes it back to
    // the original path.
    EXPECT_EQ(call.arguments.value(0).toStringList(),
              QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    EXPECT_EQ(QUrl(call.arguments.value(0).toStringList().value(0)).toLocalFile(), file);
    // When a file manager takes the request, the folder must not be opened as well.
    EXPECT_TRUE(opened.links.isEmpty());
}

TEST(DesktopServices, WithoutAFileManagerRevealOpensTheFolder)
{
    const QString folder = testsupport::makeScratchFolder("reveal-folder");
    const QString file = folder + "/clip.mov";
    ASSERT_TRUE(testsupport::writeFile(file, "x"));

    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    // Two ways to lack a file manager: a working bus on which none is registered, and no bus at
    // all. The failure message tells which one it was.
    for (const QDBusConnection& connection : {bus.connect(), noBus()}) {
        OpenedLinks opened;
        platform::FreedesktopServices desktop(connection);
        desktop.revealFile(file);
        // The folder may be opened after revealFile() has returned, so its link is waited for.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !opened.links.isEmpty(); })) << connection.isConnected();
        EXPECT_EQ(opened.links, QList<QUrl>{QUrl::fromLocalFile(folder)});
    }
}

TEST(DesktopServices, RevealOfAMissingFileDoesNothing)
{
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    testsupport::DesktopBusFakes fakes(bus.connect());
    OpenedLinks opened;
    platform::FreedesktopServices desktop(bus.connect());
    desktop.revealFile(testsupport::homeFolder() + "/missing.mov");
    desktop.revealFile(QString());
    // Gives a call or link that was only queued the chance to show up before the lists are checked
    // for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.calls().isEmpty());
    EXPECT_TRUE(opened.links.isEmpty());
}

TEST(DisplaySleep, TheScreenSaverHoldsAndReleasesTheInhibition)
{
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    testsupport::DesktopBusFakes fakes(bus.connect());
    platform::ScreenSaverDisplaySleep sleep(bus.connect());

    // The cookie stands for this one inhibition; release() hands it back to end it.
    const std::optional<uint32_t> cookie = sleep.inhibit("Exporting");
    ASSERT_TRUE(cookie.has_value());
    EXPECT_EQ(fakes.heldInhibitions(), 1);
    ASSERT_EQ(fakes.calls().size(), 1);
    // The application's name comes first and the reason second, the order in which the screen
    // saver's Inhibit call takes them.
    EXPECT_EQ(fakes.calls().first().arguments, (QVariantList{QCoreApplication::applicationName(), "Exporting"}));

    sleep.release(*cookie);
    EXPECT_EQ(fakes.heldInhibitions(), 0);
    EXPECT_EQ(fakes.calls().last().method, "UnInhibit");
}

TEST(DisplaySleep, WithoutAScreenSaverNothingIsHeld)
{
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    for (const QDBusConnection& connection : {bus.connect(), noBus()}) {
        platform::ScreenSaverDisplaySleep sleep(connection);
        // An empty result tells the caller that nothing is held, both with a bus where nobody
        // answers and without a bus.
        EXPECT_FALSE(sleep.inhibit("Exporting").has_value()) << connection.isConnected();
        // No cookie was handed out here, so this number belongs to no inhibition; the call must
        // still return normally.
        sleep.release(1);  // logged only
    }
}

TEST(LauncherProgress, TheDocksHearTheProgressOfTheProgramsDesktopEntry)
{
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    // Connected before the first progress is sent, as the bus does not keep signals for those who
    // listen later.
    LauncherListener dock(bus.connect());
    ASSERT_TRUE(dock.connected);
    const DesktopEntryName entry(QStringLiteral("com.example.Editor"));
    platform::UnityLauncherProgress launcher(bus.connect());

    // 0.42 goes out unchanged, 1.7 is limited to 1.0, and clear() sends a progress of 0 with
    // progress-visible false.
    launcher.setProgress(0.42);
    launcher.setProgress(1.7);
    launcher.clear();
    // Signals from one connection arrive in the order they were sent, so the three can be compared
    // by index below.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dock.updates.size() == 3; })) << dock.updates.size();
    const QString uri = QStringLiteral("application://com.example.Editor.desktop");
    const struct {
        double progress;
        bool visible;
    } expected[] = {{0.42, true}, {1.0, true}, {0.0, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dock.updates[i].first, uri);
        EXPECT_DOUBLE_EQ(dock.updates[i].second.value(QStringLiteral("progress")).toDouble(), expected[i].progress);
        EXPECT_EQ(dock.updates[i].second.value(QStringLiteral("progress-visible")).toBool(), expected[i].visible);
    }
}

TEST(LauncherProgress, WithoutADesktopEntryOrABusNothingIsSent)
{
    testsupport::SessionBus bus;
    ASSERT_TRUE(bus.isRunning()) << bus.error().toStdString();
    LauncherListener dock(bus.connect());
    ASSERT_TRUE(dock.connected);
    {
        // With no desktop entry there is no launcher to name in the signal, so nothing may be
        // sent. The block ends here so that the old name is back before a real one is set.
        const DesktopEntryName none{QString()};
        platform::UnityLauncherProgress(bus.connect()).setProgress(0.5);
    }
    const DesktopEntryName entry(QStringLiteral("com.example.Editor"));
    platform::UnityLauncherProgress(noBus()).setProgress(0.5);
    // A signal sent afterwards arrives; the two before it were never sent.
    platform::UnityLauncherProgress(bus.connect()).clear();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !dock.updates.isEmpty(); }));
    // One more round of events lets a further signal still on its way arrive, so that the count
    // below would catch it.
    QCoreApplication::processEvents();
    ASSERT_EQ(dock.updates.size(), 1);
    // Shows that the one signal came from clear(), as setProgress() would have sent true.
    EXPECT_FALSE(dock.updates.first().second.value(QStringLiteral("progress-visible")).toBool());
}

#include "DesktopServicesTest.moc"
