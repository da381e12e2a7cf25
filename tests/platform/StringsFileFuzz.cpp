// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the strings table reader, as the bundle's tables reach it: any input is
// read or refused whole (a refused table is empty); what is read, written again with its
// quotes and backslashes escaped, reads back the same. See src/engine/README.md for how to run
// it.

#include "platform/StringsFile.h"
#include "support/FuzzChecks.h"

using fuzzsupport::check;

namespace {

QString quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool ok = false;
    const QHash<QString, QString> table = platform::StringsFile::parse(text, &ok);
    check(ok || table.isEmpty());
    if (!ok)
        return 0;
    QString written;
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry)
        written += quoted(entry.key()) + QLatin1String(" = ") + quoted(entry.value()) + QLatin1String(";\n");
    bool again = false;
    check(platform::StringsFile::parse(written, &again) == table && again);
    return 0;
}
