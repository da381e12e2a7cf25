// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// Whether an open descriptor other than one of this call's own holds the lock (flock) of the
// folder at `path`.
bool isLockedElsewhere(const QString& path);

// What a sweep of the program's own folders ("<prefix><process id>-XXXXXX", mode 0700, as
// platform::LockedFolder makes them) meets in `folder`, each folder holding `files` (paths in
// it, each holding its own path):
// - to keep: the prefix in other letter case, no process number ("<prefix>copy01", a user's
//   folder of a look-alike name), a name that goes on past the random part, a folder of the
//   exact form that other users may open, a link of that form to a folder of the user's, and
//   one of that form that another process (util-linux's flock) holds locked;
// - to remove: a leftover of the exact form.
// Every name of the exact form names a process that has ended.
class SweepCases {
public:
    SweepCases(const QString& folder, const QString& prefix, const QStringList& files);
    ~SweepCases();
    SweepCases(const SweepCases&) = delete;
    SweepCases& operator=(const SweepCases&) = delete;

    // Only in a mount namespace of the test's own (rerunWithPrivateMounts): adds a folder of
    // the exact form where a tmpfs is mounted, and a leftover holding a tmpfs and a bind mount
    // of a folder of the user's, each of those holding `files`; none of them may lose a file.
    void plantMounts();

    // The test's expectations: every folder to keep is there with what it held, byte for byte
    // (and what a link leads to), every file on a mounted file system is there, and the
    // leftover is gone.
    void expectSwept() const;

private:
    QString plant(const QString& name, int mode = 0700);
    QString exactName(const QString& random) const;
    void mount(const QString& source, const QString& target, bool bind);

    QString _folder;
    QString _prefix;
    QStringList _files;
    qint64 _ended = 0;
    QStringList _kept;     // folders that must stay whole (a link: what it leads to)
    QString _leftover;     // the folder that must go
    QStringList _mounted;  // folders on mounted file systems, which must stay whole
    QStringList _mountPoints;
    QProcess _locker;
};

}  // namespace testsupport
