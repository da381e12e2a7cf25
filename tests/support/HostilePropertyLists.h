// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace testsupport {

// A property-list file no reader may crash or hang on, and what makes it so.
struct HostilePropertyList {
    QString name;
    QByteArray data;
};

// NUL characters in a string and in a key, 100,000 nested arrays, a binary list that refers
// to itself and one whose shared objects stand for a billion values, in XML and binary form,
// and a list over 16 MB.
std::vector<HostilePropertyList> hostilePropertyLists();

}  // namespace testsupport
