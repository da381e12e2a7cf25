// SPDX-License-Identifier: GPL-3.0-or-later
// A module of the program's own is taken from where it is installed, else from the build; a
// damaged installed copy gives way to the built one, and when none loads the error says why.
// A small module built with the tests stands in for the program's own.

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
        ASSERT_TRUE(QDir(_folder.path()).mkpath(QStringLiteral("built")));
    }

    // The module whose installed folder is `installed` below the temporary folder, given
    // relative to the program's folder as the program gives it.
    platform::ProgramModule module() const
    {
        const QString installed = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(path("installed"));
        return {QLatin1String(kName), installed, path("built")};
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

TEST_F(ProgramModuleTest, ItIsLookedForWhereItIsInstalledThenInTheBuild)
{
    EXPECT_EQ(module().paths(), (QStringList{QDir(path("installed")).filePath(QLatin1String(kName)),
                                             QDir(path("built")).filePath(QLatin1String(kName))}));
    EXPECT_EQ(platform::ProgramModule(QLatin1String(kName), QStringLiteral("../lib/editor"), path("built"))
                  .installedPath(QStringLiteral("/opt/editor/bin")),
              QStringLiteral("/opt/editor/lib/editor/") + QLatin1String(kName));
}

TEST_F(ProgramModuleTest, ABuiltModuleLoadsWhenNoneIsInstalled)
{
    putModule(QStringLiteral("built"));
    QString error;
    auto answer = reinterpret_cast<AnswerFunction>(module().resolve("standInAnswer", {}, &error));
    ASSERT_NE(answer, nullptr) << qPrintable(error);
    EXPECT_EQ(answer(), 42);
}

TEST_F(ProgramModuleTest, ADamagedInstalledModuleGivesWayToTheBuiltOne)
{
    putDamaged(QStringLiteral("installed"));
    putModule(QStringLiteral("built"));
    QString error;
    EXPECT_NE(module().resolve("standInAnswer", {}, &error), nullptr) << qPrintable(error);
}

TEST_F(ProgramModuleTest, WhenNoneLoadsTheErrorSaysWhy)
{
    QString error;
    EXPECT_EQ(module().resolve("standInAnswer", {}, &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("no ") + QLatin1String(kName))) << qPrintable(error);
    EXPECT_TRUE(error.contains(path("built"))) << qPrintable(error);

    putDamaged(QStringLiteral("installed"));
    EXPECT_EQ(module().resolve("standInAnswer", {}, &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String(kName))) << qPrintable(error);
    EXPECT_FALSE(error.startsWith(QStringLiteral("no "))) << qPrintable(error);

    putModule(QStringLiteral("built"));
    EXPECT_EQ(module().resolve("noSuchFunction", {}, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
