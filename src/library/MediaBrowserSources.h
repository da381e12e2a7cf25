// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// Where the media browser's files come from: a page's sources (the user's own folder of the
// page's kind and the editor's lists of what it made) and the files a source holds.
struct MediaBrowserSource {
    QString name;      // the row's name ("Movies", "Recordings", ...), by which it is selected
    QString folder;    // a folder searched with its subfolders, or
    QString listFile;  // a property list naming files (an array of paths)

    // The files of the source whose extension is one of `extensions` (semicolon-separated):
    // a folder's in name order, hidden ones and those below hidden folders left out, at most
    // kMostFiles; a list's in its order, vanished files left out. A missing folder or list, or
    // one that cannot be read, has none. Runs on any thread; stops early once `stop` is set.
    QStringList files(const QString& extensions, const std::atomic<bool>* stop = nullptr) const;

    static constexpr int kMostFiles = 2000;
};

namespace MediaBrowserSources {

// The pages, as numbered by displayPage().
enum Page { MoviesPage = 1, AudiosPage = 2, ImagesPage = 8 };

// The rows of `page`: Movies the user's Videos folder, "Recordings" (the recorded-video list)
// and "Converted" (the list of exported files); Audios the user's Music folder; Images the
// user's Pictures folder and "Snapshots" (the snapshot list). Empty for any other page.
QList<MediaBrowserSource> sourcesOfPage(int page);

}  // namespace MediaBrowserSources
