// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace platform {

// Web links and the file manager. Links open only over http and https: every caller goes
// through openLink(), which parses the text strictly and refuses anything else, and nothing
// here ever runs a shell. The one other link is the user guide shipped with the program
// (openGuide), a file: link made here from the program's own resource folder. The default service uses the desktop's
// browser and the file manager on the session bus; tests install a fake or give the default a private bus.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;

    // Opens `link` in the default browser when it is a well-formed http or https link with a
    // host; an empty text does nothing, anything else is refused with a log line. True when
    // the link was handed to the browser.
    bool openLink(const QString& link);
    // Shows the file or folder at `path` selected in a file manager window (its folder
    // opened when no file manager answers on the bus). A missing path is logged and ignored.
    virtual void revealFile(const QString& path) = 0;

    // The link openLink() would open: `link` parsed strictly, http or https with a host;
    // an empty URL when it would be refused.
    static QUrl webLink(const QString& link);

    // Opens the user guide shipped in `resourceFolder` (its "guide/index.html") in the default
    // browser. The guide's file: link is never read from settings or the network: it is made
    // from the program's resource folder, and only for an existing regular file whose real
    // path (links followed) lies in that folder's "guide" folder. True when it was handed on.
    bool openGuide(const QString& resourceFolder);
    // The link openGuide() would open: the guide's file: link, or an empty URL.
    static QUrl guideLink(const QString& resourceFolder);

    // The installed service, or the desktop's.
    static DesktopServices& current();
    // Installs `service` (not owned); nullptr goes back to the desktop's.
    static void install(DesktopServices* service);

protected:
    // Hands a checked link (http, https, or the guide's file: link) to the browser; true when
    // it was accepted.
    virtual bool openWebLink(const QUrl& url) = 0;
};

}  // namespace platform
