// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportSharingWindow.h"

#include "export/ExportTaskRules.h"
#include "export/KZURLTextField.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

// Shows the outcome of an upload and turns its link into share pages for Facebook and Twitter.
// setContent fills the labels and also keeps the map, because a share button reads the link from
// it only when clicked. The share address comes from shareLink and is opened through
// DesktopServices.
const QString WatchURLKey = QStringLiteral("WatchURL");
const QString WatchURLTitleKey = QStringLiteral("WatchURLTitle");
const QString SuccessTitleInfoKey = QStringLiteral("SuccessTitleInfo");

ExportSharingWindow::ExportSharingWindow(QWidget* parent)
    : QDialog(parent), _youtubeFinishedWndInfo(new QLabel(this)), _youtubeLink(new KZURLTextField(this)),
      _youtubeShareToTitle(
          new QLabel(platform::LocalizedString(QStringLiteral("ShareTo"), QStringLiteral("Share to:")), this)),
      _facebook(new QPushButton(QStringLiteral("Facebook"), this)),
      _twitter(new QPushButton(QStringLiteral("Twitter"), this)),
      _ok(new QPushButton(platform::LocalizedString(QStringLiteral("OK"), QStringLiteral("OK")), this))
{
    setWindowTitle(platform::LocalizedString(QStringLiteral("Sharing"), QStringLiteral("Sharing")));
    _youtubeFinishedWndInfo->setWordWrap(true);
    _youtubeLink->setMinimumWidth(360);
    _ok->setDefault(true);
    _ok->setFocus();  // not the link, which would show its focus frame
    // The result of clickShareToBtn is dropped here, so a click whose link is not opened leaves
    // the window as it was.
    connect(_facebook, &QPushButton::clicked, this, [this] { clickShareToBtn(0); });
    connect(_twitter, &QPushButton::clicked, this, [this] { clickShareToBtn(1); });
    connect(_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* shareRow = new QHBoxLayout;
    shareRow->addWidget(_youtubeShareToTitle);
    shareRow->addWidget(_facebook);
    shareRow->addWidget(_twitter);
    shareRow->addStretch();
    shareRow->addWidget(_ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    layout->setSpacing(12);
    layout->addWidget(_youtubeFinishedWndInfo);
    layout->addWidget(_youtubeLink);
    layout->addLayout(shareRow);
    // 440 less the two side margins of 20 leaves 400 for the rows, enough for the link's minimum
    // of 360; longer success text wraps within it.
    setFixedWidth(440);
}

// A key absent from `content` reads as an empty string, so its text is blanked rather than left
// over from an earlier call.
void ExportSharingWindow::setContent(const QVariantMap& content)
{
    _content = content;
    _youtubeLink->setLinkString(
        {.link = content.value(WatchURLKey).toString(), .title = content.value(WatchURLTitleKey).toString()});
    _youtubeFinishedWndInfo->setText(content.value(SuccessTitleInfoKey).toString());
}

bool ExportSharingWindow::clickShareToBtn(int tag)
{
    const QString message = tag == 0 ? platform::LocalizedString(QStringLiteral("FackbookMessageBody"))
                                     : platform::LocalizedString(QStringLiteral("TwitterMessageBody"));
    // Any tag but 0 has picked the Twitter text above, but only 0 and 1 get a link: tag 2 yields
    // an empty one and returns before anything is opened.
    const QString link = shareLink(tag, _content.value(WatchURLKey).toString(), message);
    if (link.isEmpty())
        return false;
    qInfo().noquote() << link;
    return platform::DesktopServices::current().openLink(link);
}
