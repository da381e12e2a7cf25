// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace bench {

// The environment of the editor started as a user starts it, with `home` as its home: HOME and
// the XDG settings, data, cache, state and runtime folders below it (made when missing, the
// runtime folder the owner's alone), and no session bus.
QProcessEnvironment programEnvironment(const QString& home);

// Points this process's HOME and its XDG settings, data and cache folders at `home`, for
// benchmarks that run the editor's parts in their own process.
void useHomeInThisProcess(const QString& home);

}  // namespace bench
