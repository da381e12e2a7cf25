// SPDX-License-Identifier: GPL-3.0-or-later
// A library may end the editor with exit() at any time (the web engine does when it refuses to
// start as root): the editor's globals, which the sign-in module's copy of the editor's code
// shares, must not be destroyed twice nor after Qt. The program ends with the status it was
// given, not a signal.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

TEST(ExitAfterStart, ExitWithTheSignInModuleLoadedEndsWithTheStatusGiven)
{
    for (const int status : {0, 1}) {
        const QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess program;
        program.start(QStringLiteral(EXIT_AFTER_START),
                      {QString::number(status), QStringLiteral(SIGN_IN_MODULE), home.path()});
        ASSERT_TRUE(program.waitForFinished(60000)) << "status " << status;
        EXPECT_EQ(program.readAllStandardOutput(), "started\n") << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "status " << status;
        EXPECT_EQ(program.exitCode(), status);
    }
}
