// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QVariantMap>

class KZURLTextField;
class QLabel;
class QPushButton;

// Keys of the sharing window's content.
extern const QString WatchURLKey;          // "WatchURL": the uploaded video's link
extern const QString WatchURLTitleKey;     // "WatchURLTitle": the text shown for it
extern const QString SuccessTitleInfoKey;  // "SuccessTitleInfo": the success text

// The "Sharing" window shown after an upload: the success text, the video's link, and two
// buttons that share the link on Facebook (tag 0) and Twitter (tag 1) in the browser; OK
// closes it.
class ExportSharingWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExportSharingWindow(QWidget* parent = nullptr);

    // Fills the window from `content` (the three keys above).
    void setContent(const QVariantMap& content);

    // Opens the share page of the button tagged `tag`; false for other tags or a refused link.
    bool clickShareToBtn(int tag);

    KZURLTextField* youtubeLink() const { return _youtubeLink; }
    QLabel* youtubeFinishedWndInfo() const { return _youtubeFinishedWndInfo; }
    QPushButton* shareButton(int tag) const { return tag == 0 ? _facebook : _twitter; }
    QPushButton* youtubeFinishedWndOkBtn() const { return _ok; }

private:
    QVariantMap _content;
    QLabel* _youtubeFinishedWndInfo;
    KZURLTextField* _youtubeLink;
    QLabel* _youtubeShareToTitle;
    QPushButton* _facebook;
    QPushButton* _twitter;
    QPushButton* _ok;
};
