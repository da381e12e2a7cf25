// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/YouTubeControlDelegate.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace sharingtest {

// What the YouTube client told its page, written down.
class RecordingYouTubeDelegate : public YouTubeControlDelegate {
public:
    // Writes the client's callbacks into `calls` as short texts in order of arrival, so a test can
    // compare a whole run at once. Progress and renewals are kept apart and leave no entry there.
    QStringList calls;
    QList<int> progress;
    QString link;
    int failure = 1;  // none yet

    void setPopUpCategory(const QStringList& labels, const QStringList& terms) override
    {
        // Two labels and their terms give, for example, "categories Film,Music / 1,2".
        calls << QStringLiteral("categories ") + labels.join(u',') + QStringLiteral(" / ") + terms.join(u',');
    }
    void YouTubeError(int code) override { calls << QStringLiteral("error %1").arg(code); }
    void linkingYoutube() override { calls << QStringLiteral("linking"); }
    void upLoadProcess(int percent) override { progress << percent; }
    void upLoadSuccess(const QString& address) override
    {
        link = address;
        calls << QStringLiteral("success");
    }
    void upLoadFailed(int code, const QString&) override
    {
        // Only the code is kept; the text that comes with it is dropped.
        failure = code;
        calls << QStringLiteral("failed %1").arg(code);
    }
    void renewUploadToken(std::function<void(const QString&, bool)> done) override
    {
        ++renewals;
        // A `renew` that is set takes over `done` and has to call it, or the client gets no
        // answer.
        if (renew)
            renew(done);
        else
            done({}, true);
    }

    int renewals = 0;
    // How a refused token is renewed (none: the sign-in is refused).
    std::function<void(std::function<void(const QString&, bool)>)> renew;
};

}  // namespace sharingtest
