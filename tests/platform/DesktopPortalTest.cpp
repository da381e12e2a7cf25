// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopPortal.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using platform::DesktopPortal;

// Implements FileChooser, and its UseIn list names the desktops it serves.
const QByteArray kGtkBackEnd = "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n"
                               "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal.Print;\n"
                               "UseIn=gnome;GNOME\n";
// Serves sway but lists no FileChooser, so a desktop can match a back end and still be offered no
// chooser.
const QByteArray kNoChooserBackEnd = "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.wlr\n"
                                     "Interfaces=org.freedesktop.impl.portal.Screenshot;\nUseIn=sway\n";

// A desktop's installed files below a folder of its own, and the environment naming them.
class DesktopPortalTest : public ::testing::Test {
protected:
    // Writes below share/, the folder that environment() names in XDG_DATA_DIRS. The default
    // content is for the D-Bus service file. A failed ASSERT here leaves this helper, not the test
    // that called it.
    void install(const QString& relative, const QByteArray& content = "[D-BUS Service]\n")
    {
        ASSERT_TRUE(testsupport::writeFile(root.filePath("share/" + relative), content));
    }

    // Starts from an empty environment, not the system's, so the machine's own desktop, data
    // folders and bus cannot change a result.
    QProcessEnvironment environment(const QString& desktop, bool bus = true) const
    {
        QProcessEnvironment environment;
        environment.insert("HOME", root.filePath("home"));
        environment.insert("XDG_DATA_DIRS", root.filePath("share"));
        environment.insert("XDG_CURRENT_DESKTOP", desktop);
        // No bus listens at this address: for the answer it is enough that the variable is set.
        if (bus)
            environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nowhere");
        return environment;
    }

    QTemporaryDir root;
};

TEST_F(DesktopPortalTest, AFileChooserServesTheDesktopsItsBackEndNames)
{
    const QString service = "dbus-1/services/org.freedesktop.portal.Desktop.service";
    install("xdg-desktop-portal/portals/gtk.portal", kGtkBackEnd);
    install("xdg-desktop-portal/portals/wlr.portal", kNoChooserBackEnd);
    EXPECT_FALSE(DesktopPortal::offersFileChooser(environment("GNOME"))) << "no portal service installed";

    // The GNOME environment refused above is accepted from here on, so the service file alone
    // makes the difference.
    install(service);
    struct Case {
        const char* desktop;
        bool bus;
        bool offered;
    };
    // XDG_CURRENT_DESKTOP is a colon-separated list, so ubuntu:GNOME matches by its second name.
    // KDE and the empty name match no back end, and the last row lacks nothing but the bus.
    const Case cases[] = {
        {"GNOME", true, true},   {"ubuntu:GNOME", true, true}, {"gnome", true, true},
        {"sway", true, false},   {"KDE", true, false},         {"", true, false},
        {"GNOME", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopPortal::offersFileChooser(environment(c.desktop, c.bus)), c.offered)
            << c.desktop << (c.bus ? " with" : " without") << " a session bus";
}

TEST_F(DesktopPortalTest, ThePortalThemeIsChosenUnlessTheUserNamedATheme)
{
    install("dbus-1/services/org.freedesktop.portal.Desktop.service");
    install("xdg-desktop-portal/portals/gtk.portal", kGtkBackEnd);
    // preferPortalFileDialogs() takes no environment and works on the process's own, so the two
    // variables are kept here and put back at the end for the tests that follow.
    const QByteArray dataFolders = qgetenv("XDG_DATA_DIRS"), desktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_DATA_DIRS", root.filePath("share").toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");

    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
    EXPECT_FALSE(DesktopPortal::preferPortalFileDialogs());
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORMTHEME"), "gtk3");
    // With no theme named, the call sets the variable itself and returns true.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    EXPECT_TRUE(DesktopPortal::preferPortalFileDialogs());
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORMTHEME"), "xdgdesktopportal");

    qunsetenv("QT_QPA_PLATFORMTHEME");
    qputenv("XDG_DATA_DIRS", dataFolders);
    qputenv("XDG_CURRENT_DESKTOP", desktop);
}

}  // namespace
