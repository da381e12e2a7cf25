// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DesktopServices.h"

#include <QStringList>
#include <QUrl>

namespace testsupport {

// Desktop services that open nothing: they write down the links that reach the browser (after
// the services' own check has passed them) and the files they are asked to reveal. Install
// them with platform::DesktopServices::install() and take them out again before they go.
// With `noBrowser` set they refuse every link, as a desktop without a browser does.
class RecordingDesktop : public platform::DesktopServices {
public:
    QStringList opened;
    QStringList revealed;
    bool noBrowser = false;

    void revealFile(const QString& path) override { revealed.append(path); }

protected:
    bool openWebLink(const QUrl& url) override
    {
        if (noBrowser)
            return false;
        opened.append(url.toString());
        return true;
    }
};

}  // namespace testsupport
