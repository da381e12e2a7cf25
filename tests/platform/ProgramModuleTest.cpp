// SPDX-License-Identifier: GPL-3.0-or-later
// A module of the program's own is taken from where the program's libraries are, relative to the
// program's folder, and from nowhere else: a missing or damaged module is not replaced by a copy
// found elsewhere, and the error says why. A small module built with the tests stands in for the
// program's own.

#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr const char* kName = "libstand-in.so";
using AnswerFunction = int (*)();

class ProgramModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        ASSERT_TRUE(QDir(_folder.path()).mkpath(QStringLiteral("installed")));
        ASSERT_TRUE(QDir(_folder.path()).mkpath(QStringLiteral("elsewhere")));
    }

    // The module whose folder is `installed` below the temporary folder, given relative to the
    // program's folder as the program gives it.
    platform::ProgramModule module() const
    {
        const QString installed = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(path("installed"));
        return {QLatin1String(kName), installed};
    }

    QString path(const QString& name) const { return QDir(_folder.path()).filePath(name); }

    void putModule(const QString& folder) const
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(STAND_IN_MODULE), QDir(path(folder)).filePath(QLatin1String(kName))));
    }

    void putDamaged(const QString& folder) const
    {
        QFile file(QDir(path(folder)).filePath(QLatin1String(kName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }

private:
    QTemporaryDir _folder;
};

TEST_F(ProgramModuleTest, ItIsLookedForWhereTheProgramsLibrariesAreRelativeToTheProgram)
{
    EXPECT_EQ(module().path(), QDir(path("installed")).filePath(QLatin1String(kName)));
    EXPECT_EQ(platform::ProgramModule(QLatin1String(kName), QStringLiteral("../lib/editor"))
                  .installedPath(QStringLiteral("/opt/editor/bin")),
              QStringLiteral("/opt/editor/lib/editor/") + QLatin1String(kName));
}

TEST_F(ProgramModuleTest, TheInstalledModuleLoads)
{
    putModule(QStringLiteral("installed"));
    QString error;
    auto answer = reinterpret_cast<AnswerFunction>(module().resolve("standInAnswer", {}, &error));
    ASSERT_NE(answer, nullptr) << qPrintable(error);
    EXPECT_EQ(answer(), 42);
}

// A copy elsewhere (as the build tree's was) never stands in for a missing or damaged module.
TEST_F(ProgramModuleTest, AMissingOrDamagedModuleIsNotReplacedAndTheErrorSaysWhy)
{
    putModule(QStringLiteral("elsewhere"));
    QString error;
    EXPECT_EQ(module().resolve("standInAnswer", {}, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("no ") + module().path());

    putDamaged(QStringLiteral("installed"));
    EXPECT_EQ(module().resolve("standInAnswer", {}, &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String(kName))) << qPrintable(error);
    EXPECT_FALSE(error.startsWith(QStringLiteral("no "))) << qPrintable(error);
}

TEST_F(ProgramModuleTest, AModuleWithoutTheSymbolSaysSo)
{
    putModule(QStringLiteral("installed"));
    QString error;
    EXPECT_EQ(module().resolve("noSuchFunction", {}, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
