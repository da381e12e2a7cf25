// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>

// What a new file that takes an old file's place keeps of it: the group, the extended
// attributes with the access list (ACL, "system.posix_acl_access") among them, and the mode,
// read from and given through the files' descriptors. The new file never grants anyone more
// than the old one did:
//   - its access list is the old file's, or none where the old file had none (a list the new
//     file took from its folder's default list goes);
//   - where the group cannot be given (this user is not in it), the group, a different one
//     now, gets no more than everyone had (its bits, or the list's owning-group entry, are cut
//     to the others' ones), and the set-group-ID bit goes;
//   - where the owner is another user now (this user replaces someone else's file), the
//     owner's bits are cut to what this user could do with the old file, and the set-user-ID
//     bit goes.
// An attribute that governs access ("system.*": the access list, a network file system's
// list) and cannot be set fails the copy: without it the group would get the list's mask as
// its bits and the people the list names would be locked out, so the old file is better kept.
// Any other attribute that cannot be set ("security.*" or "trusted.*" that only a privileged
// user may set, a "user.*" one on a full disk) is left out with a line in the log.
class KeptAttributes {
public:
    // fchown's and fsetxattr's steps: 0 or an errno value.
    using SetGroup = std::function<int(int file, gid_t group)>;
    using SetAttribute = std::function<int(int file, const QByteArray& name, const QByteArray& value)>;

    // Reads them from the old file, open as `old`.
    explicit KeptAttributes(int old);
    // 0, or the errno value of why they could not be read.
    int error() const { return _error; }

    // Gives them to the new file, open as `file` (made by this user, nothing written yet): 0,
    // or the errno value of what could not be kept and must not be lost.
    int giveTo(int file, const SetGroup& setGroup, const SetAttribute& setAttribute) const;

    // The name of the access list's attribute.
    static const QByteArray kAccessList;

private:
    // The mode of the new file, whose state is `now` (its owner and group).
    mode_t modeFor(const struct stat& now) const;
    bool hasAccessList() const;

    struct stat _old {};
    // What this user could do with the old file: read 4, write 2, run 1.
    mode_t _access = 0;
    std::vector<std::pair<QByteArray, QByteArray>> _attributes;
    int _error = 0;
};
