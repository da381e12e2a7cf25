// Start-up with a hostile property list where the user's preferences or the library's version
// file belong: the file is set aside, defaults are used and start-up goes on.

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/resources/ResourceFolderCopy.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/HostilePropertyLists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

class HostileStartup : public ::testing::TestWithParam<testsupport::HostilePropertyList> {
protected:
    void SetUp() override
    {
        _folder = testsupport::makeScratchFolder("hostile-startup-" + GetParam().name);
        QDir(_folder).removeRecursively();
    }

    QString _folder;
};

TEST_P(HostileStartup, PreferencesFallBackOnTheirDefaults)
{
    const QString path = _folder + "/prefs.plist";
    ASSERT_TRUE(testsupport::writeFile(path, GetParam().data));
    {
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

TEST_P(HostileStartup, TheLibraryIsInstalledAgainOverADamagedVersionFile)
{
    const QString bundle = _folder + "/bundle", support = _folder + "/support";
    ASSERT_TRUE(testsupport::writeFile(bundle + "/EffectPlug/Sepia/resource.json", "sepia"));
    ASSERT_TRUE(platform::PropertyList::write(QVariantMap{{"NLEResourceVersion", 3}}, bundle + "/pelvaroRes.plist"));
    ASSERT_TRUE(testsupport::writeFile(support + "/pelvaroRes.plist", GetParam().data));

    EXPECT_TRUE(CopyNLEPlatformResourceToResFolder(bundle, support));
    EXPECT_EQ(testsupport::readFile(support + "/EffectPlug/Sepia/resource.json"), "sepia");
    EXPECT_EQ(platform::PropertyList::readDictionary(support + "/pelvaroRes.plist").value("NLEResourceVersion"), 3);
    EXPECT_EQ(testsupport::readFile(support + "/pelvaroRes.plist.damaged"), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileStartup, ::testing::ValuesIn(testsupport::hostilePropertyLists()),
                         [](const auto& info) {
                             return QString(info.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

}  // namespace
