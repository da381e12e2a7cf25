// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ScreenOfSize.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace testsupport {

namespace {

// Set in the child to the size of its screen ("1366x768").
constexpr char kScreenInChild[] = "EDITOR_TEST_SCREEN";

// Both the value put into the child's environment and the one compared there come from here, so
// they match exactly.
QString sizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The offscreen platform's description of one screen of `size` at 96 dots an inch.
QByteArray screenDescription(const QSize& size)
{
    // The logical dpi equals its base and the ratio is 1, so nothing is scaled: a width of 1366 is
    // 1366 pixels.
    const QJsonObject screen{{QStringLiteral("name"), QStringLiteral("test screen")},
                             {QStringLiteral("x"), 0},
                             {QStringLiteral("y"), 0},
                             {QStringLiteral("width"), size.width()},
                             {QStringLiteral("height"), size.height()},
                             {QStringLiteral("logicalDpi"), 96},
                             {QStringLiteral("logicalBaseDpi"), 96},
                             {QStringLiteral("dpr"), 1.0}};
    return QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{screen}}}).toJson();
}

}  // namespace

void rerunCurrentTest(const QStringList& environment, const QString& place)
{
    // Null outside a running test, so this must be called from within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test->name());
    const ProcessResult child = runProcess(QCoreApplication::applicationFilePath(),
                                           {QStringLiteral("--gtest_filter=") + name}, environment, 300'000);
    // By default gtest also exits with 0 when the filter matches nothing or the test is skipped,
    // so the status alone is not enough; the "1 test." line shows that the test ran and passed.
    EXPECT_TRUE(child.succeeded() && child.output.contains(QStringLiteral("[  PASSED  ] 1 test.")))
        << "the test on " << place.toStdString() << " ended with " << child.exitCode << ":\n"
        << child.output.toStdString() << child.errors.toStdString();
}

bool rerunOnScreenOfSize(const QSize& size)
{
    // The size itself is compared, so a variable naming another size does not count as being in
    // the child.
    if (qEnvironmentVariable(kScreenInChild) == sizeText(size))
        return false;
    // The folder must live until the child has ended, since its destructor removes the description
    // that the child reads.
    QTemporaryDir folder;
    QFile description(folder.filePath(QStringLiteral("screen.json")));
    // The file is still open when the child reads it, so flush() has to push the buffered bytes
    // out first.
    if (!folder.isValid() || !description.open(QIODevice::WriteOnly) || description.write(screenDescription(size)) < 0
        || !description.flush()) {
        ADD_FAILURE() << "cannot write the screen's description in " << folder.path().toStdString();
        // True even on failure, so the test does not go on with the wrong screen.
        return true;
    }
    rerunCurrentTest({QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=") + description.fileName(),
                      QString::fromLatin1(kScreenInChild) + QLatin1Char('=') + sizeText(size)},
                     QStringLiteral("a screen of ") + sizeText(size));
    return true;
}

}  // namespace testsupport
