// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with a hostile property list where the user's preferences or the record of the
// downloaded packs belong: the file is set aside, defaults are used and start-up goes on.

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/resources/DownloadResInfo.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/HostilePropertyLists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The parameter is a named property list with its raw bytes, and each test below runs once for
// each of them.
class HostileStartup : public ::testing::TestWithParam<testsupport::HostilePropertyList> {
protected:
    void SetUp() override
    {
        _folder = testsupport::makeScratchFolder("hostile-startup-" + GetParam().name);
        // Clears what an earlier run left, so a .damaged file found afterwards was made by this
        // run.
        QDir(_folder).removeRecursively();
    }

    QString _folder;
};

TEST_P(HostileStartup, PreferencesFallBackOnTheirDefaults)
{
    const QString path = _folder + "/prefs.plist";
    ASSERT_TRUE(testsupport::writeFile(path, GetParam().data));
    {
        // The inner block destroys the store before the file is read again. The standard pointer
        // is reset inside it, while the object still exists.
        platform::UserDefaults defaults(path);
        platform::UserDefaults::setStandardUserDefaults(&defaults);
        InitPreferencesData();
        EXPECT_EQ(g_dicPreferences.value(PreCheckUpdateModeKey).toInt(), 2);
        EXPECT_EQ(g_dicPreferences.value(OutputFolderKey).toString(), MoviesProductFolder() + "/Output");
        ReleasePreferencesData();
        platform::UserDefaults::setStandardUserDefaults(nullptr);
    }
    EXPECT_EQ(testsupport::readFile(path + ".damaged"), GetParam().data);
    EXPECT_EQ(platform::UserDefaults(path).objectForKey(PreCheckUpdateModeKey).toInt(), 2) << "written afresh";
}

TEST_P(HostileStartup, TheDownloadRecordIsSetAsideAndStartsEmpty)
{
    // This record lies in the shared support folder, not in the scratch folder, so the test has to
    // remove it and its set-aside copy itself. Otherwise the next parameter would find them.
    const QString record = ApplicationSupportFolder() + "/pelvaroRes.plist";
    ASSERT_TRUE(testsupport::writeFile(record, GetParam().data));
    InitDownloadResInfo();
    EXPECT_TRUE(g_DownloadResInfo.isEmpty());
    EXPECT_EQ(testsupport::readFile(record + ".damaged"), GetParam().data);
    // After the damaged record was set aside, a flag can be stored again. It is read back from the
    // disk.
    EXPECT_TRUE(SetDownloadResFlag("IsEffectDownloaded"));
    EXPECT_EQ(platform::PropertyList::readDictionary(record).value("IsEffectDownloaded"), true);
    QFile::remove(record);
    QFile::remove(record + ".damaged");
    g_DownloadResInfo.clear();
}

INSTANTIATE_TEST_SUITE_P(Files, HostileStartup, ::testing::ValuesIn(testsupport::hostilePropertyLists()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so a-b becomes a_b.
                             return QString(info.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

}  // namespace
