// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GermanNumbers.h"

#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <clocale>

namespace testsupport {

// Switches number formatting to German: localedef builds de_DE.UTF-8 in a scratch folder unless it
// is already there, then LC_NUMERIC and Qt's default locale change over. The destructor sets both
// to C, not to what they were before.
GermanNumbers::GermanNumbers()
{
    const QString root = makeScratchFolder("locales");
    if (!QFileInfo::exists(root + QStringLiteral("/de_DE.UTF-8")))
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           root + QStringLiteral("/de_DE.UTF-8")});
    // Set before setlocale, which looks in this folder for the locale.
    qputenv("LOCPATH", root.toUtf8());
    active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

GermanNumbers::~GermanNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    qunsetenv("LOCPATH");
}

}  // namespace testsupport
