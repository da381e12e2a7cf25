// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <memory>

using platform::UserDefaults;

namespace {

// Preferences read from and written to a private settings file.
class PreferencesTest : public ::testing::Test {
protected:
    // Each test gets a scratch folder named after itself, so no two tests of this fixture share a
    // prefs.plist. The store has to exist before it is installed as the standard one, because
    // InitPreferencesData reads and writes through that pointer.
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _folder = testsupport::makeScratchFolder(QStringLiteral("prefs-%1").arg(test->name()));
        _defaults = std::make_unique<UserDefaults>(_folder + "/prefs.plist");
        UserDefaults::setStandardUserDefaults(_defaults.get());
    }
    void TearDown() override
    {
        // The fixture owns the store and destroys it after this method, so the global pointer is
        // cleared first and cannot dangle. g_dicPreferences is global too and would carry its
        // entries into the next test.
        UserDefaults::setStandardUserDefaults(nullptr);
        g_dicPreferences.clear();
    }

    UserDefaults& defaults() { return *_defaults; }
    QString _folder;

private:
    std::unique_ptr<UserDefaults> _defaults;
};

// Builds a colour entry as a property list stores it, with components from 0 to 1. Without an
// alpha the key is left out altogether rather than set to a default, which gives the tests an
// incomplete colour.
QVariantMap components(double red, double green, double blue, std::optional<double> alpha)
{
    QVariantMap map{{"Red", red}, {"Green", green}, {"Blue", blue}};
    if (alpha)
        map.insert("Alpha", *alpha);
    return map;
}

}  // namespace

TEST_F(PreferencesTest, DefaultsAreFilledAndWrittenBack)
{
    InitPreferencesData();
    const QString movies = MoviesProductFolder();
    EXPECT_EQ(g_dicPreferences.value(PreSnapshotFolderKey).toString(), movies + "/Snapshot");
    EXPECT_EQ(g_dicPreferences.value(LastProjectSaveFolderKey).toString(), movies);
    EXPECT_EQ(g_dicPreferences.value(AppleFormatOutputFolderKey).toString(), movies + "/Output");
    EXPECT_EQ(g_dicPreferences.value(RecordedVideoPlistFilePathKey).toString(),
              ApplicationSupportFolder() + "/MediaBrowser/RecordedVideo.plist");
    EXPECT_TRUE(g_dicPreferences.value(PreTipsVoiceKey).toBool());
    EXPECT_EQ(g_dicPreferences.value(PreCheckUpdateModeKey).toInt(), 2);
    EXPECT_TRUE(g_dicPreferences.value(RecentlyOpenedProjectFilesKey).toList().isEmpty());
    // Folder and switch defaults reach the user defaults; file paths do not.
    EXPECT_EQ(defaults().objectForKey("QuickTimeFormatOutputFolderKey").toString(), movies + "/Output");
    // The type is checked as well as the value, because a string stored under this key is not
    // accepted as a switch.
    EXPECT_EQ(defaults().objectForKey(PreTipsVoiceKey).typeId(), QMetaType::Bool);
    EXPECT_FALSE(defaults().objectForKey(RecordedVideoPlistFilePathKey).isValid());
}

TEST_F(PreferencesTest, StoredFolderIsKeptUntilItIsDeleted)
{
    const QString kept = _folder + "/snapshots";
    const QString deleted = _folder + "/output";
    // Only the first path is created on disk. The second is stored without a folder behind it,
    // which is how a folder deleted by the user looks at the next start.
    QDir().mkpath(kept);
    defaults().setObject(kept, PreSnapshotFolderKey);
    defaults().setObject(deleted, OutputFolderKey);
    // A number stands where a path belongs. It is replaced by the default folder, in the store as
    // well as in the dictionary.
    defaults().setObject(42, LastVideoRecordFolderKey);

    InitPreferencesData();
    EXPECT_EQ(g_dicPreferences.value(PreSnapshotFolderKey).toString(), kept);
    const QString outputDefault = MoviesProductFolder() + "/Output";
    EXPECT_EQ(g_dicPreferences.value(OutputFolderKey).toString(), outputDefault);
    EXPECT_EQ(defaults().objectForKey(OutputFolderKey).toString(), outputDefault);
    EXPECT_EQ(defaults().objectForKey(LastVideoRecordFolderKey).toString(), MoviesProductFolder() + "/Record");
    // A null path, as an absent entry would give, yields the fallback.
    EXPECT_EQ(ReadPreferencePath(QString(), "/default"), "/default");
}

TEST_F(PreferencesTest, UpdateModeOutsideItsRangeBecomesTwo)
{
    // Modes 0 to 3 are accepted and a fraction is cut, so 3.9 counts as 3. Numbers outside that
    // range, a string and an absent value become 2.
    struct Case {
        QVariant stored;
        int mode;
    };
    const Case cases[] = {
        {0, 0}, {3, 3}, {3.9, 3}, {4, 2}, {-1, 2}, {"1", 2}, {QVariant(), 2},
    };
    for (const Case& c : cases) {
        defaults().setObject(c.stored, PreCheckUpdateModeKey);
        InitPreferencesData();
        EXPECT_EQ(g_dicPreferences.value(PreCheckUpdateModeKey).toInt(), c.mode) << c.stored.toString().toStdString();
        // A replaced value is written back as 2, but an accepted one stays exactly as stored: 3.9
        // is used as mode 3 while the store still holds 3.9.
        const QVariant expectedStored = c.mode == 2 ? QVariant(2) : c.stored;
        EXPECT_EQ(defaults().objectForKey(PreCheckUpdateModeKey), expectedStored);
    }
}

TEST_F(PreferencesTest, SwitchesAndRecentFilesReadBack)
{
    // A real false has to survive, although it differs from the default. The string "no" is not
    // converted: the switch falls back on true, and that true replaces the string in the store.
    defaults().setObject(false, PreOpenOutputFolderKey);
    defaults().setObject("no", PreTipsVoiceKey);
    defaults().setObject(QVariantList{"/a.dvproj", "/b.dvproj"}, RecentlyOpenedProjectFilesKey);
    ASSERT_TRUE(defaults().synchronize());

    InitPreferencesData();
    EXPECT_FALSE(g_dicPreferences.value(PreOpenOutputFolderKey).toBool());
    EXPECT_TRUE(g_dicPreferences.value(PreTipsVoiceKey).toBool()) << "a string is not a switch";
    EXPECT_EQ(defaults().objectForKey(PreTipsVoiceKey), QVariant(true));
    EXPECT_EQ(g_dicPreferences.value(RecentlyOpenedProjectFilesKey).toList().size(), 2);

    // A value of the wrong type gives an empty list, not a list with the string as its one entry.
    defaults().setObject("not a list", RecentlyOpenedProjectFilesKey);
    InitPreferencesData();
    EXPECT_TRUE(g_dicPreferences.value(RecentlyOpenedProjectFilesKey).toList().isEmpty());
}

TEST_F(PreferencesTest, SaveWritesOnlyTheEditedKeys)
{
    InitPreferencesData();
    g_dicPreferences.insert(PreTipsVoiceKey, false);
    g_dicPreferences.insert(RecentlyOpenedProjectFilesKey, QVariantList{"/c.dvproj"});
    // The folder is changed only in the dictionary. Saving leaves it out, so the store keeps the
    // default that InitPreferencesData wrote there.
    g_dicPreferences.insert(OutputFolderKey, "/elsewhere");
    g_dicPreferences.remove(PreEchoCancellationKey);
    // Releasing saves first and clears the dictionary afterwards. In the reverse order the edits
    // would be lost.
    ReleasePreferencesData();
    EXPECT_TRUE(g_dicPreferences.isEmpty());

    // A second object on the same path reads the file itself, so the checks below show what
    // reached the disk and not what the live store holds in memory.
    UserDefaults reopened(_folder + "/prefs.plist");
    EXPECT_EQ(reopened.objectForKey(PreTipsVoiceKey), QVariant(false));
    EXPECT_EQ(reopened.objectForKey(RecentlyOpenedProjectFilesKey).toList(), QVariantList{"/c.dvproj"});
    EXPECT_EQ(reopened.objectForKey(OutputFolderKey).toString(), MoviesProductFolder() + "/Output");
    EXPECT_FALSE(reopened.objectForKey(PreEchoCancellationKey).isValid()) << "a missing value removes the key";
}

TEST_F(PreferencesTest, SavingUnchangedPreferencesWritesNothing)
{
    InitPreferencesData();
    SavePreferencesData();
    // The first save has brought the file up to date. Deleting it turns the file into a probe: if
    // the next save wrote anything at all, the file would be back.
    ASSERT_TRUE(QFile::remove(_folder + "/prefs.plist"));
    SavePreferencesData();
    EXPECT_FALSE(QFileInfo::exists(_folder + "/prefs.plist"));
    // One changed switch is enough to make saving write the file again.
    g_dicPreferences.insert(PreTipsVoiceKey, false);
    SavePreferencesData();
    EXPECT_EQ(UserDefaults(_folder + "/prefs.plist").objectForKey(PreTipsVoiceKey), QVariant(false));
}

TEST(AppSetting, ColourEntriesAreConverted)
{
    const QString folder = testsupport::makeScratchFolder("appsetting");
    // The picture is saved as stripes.png, while the setting below says only "stripes". It is
    // looked up in the bundle made from this same folder.
    QImage tile(4, 4, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    ASSERT_TRUE(tile.save(folder + "/stripes.png"));
    // One entry for each outcome: a complete colour, a colour without alpha, a picture that
    // exists, a picture that does not, a plain number, and two keys whose spelling keeps them from
    // being converted.
    const QVariantMap file{
        {"PanelColor", components(0.25, 0.5, 1.0, 0.75)},
        {"TitleColor", components(1, 1, 1, std::nullopt)},
        {"TextureColor", "stripes"},
        {"MissingPictureColor", "nothing-here"},
        {"DraggingRectColor", 0.8},
        {"Color", components(1, 0, 0, 1)},
        {"TitleColors", components(1, 0, 0, 1)},
    };
    ASSERT_TRUE(platform::PropertyList::write(file, folder + "/AppSetting.plist"));

    // The log has to be open before the settings are loaded, because the gray fallback is reported
    // there. It is read before ReleaseMacLog, as its path comes from g_maclog.
    InitMacLog();
    const QVariantMap settings = LoadAppSetting(folder + "/AppSetting.plist", platform::Bundle(folder));
    const QByteArray log = testsupport::readFile(g_maclog->filePath());
    ReleaseMacLog();

    EXPECT_EQ(settings.value("PanelColor").value<QColor>(), QColor::fromRgbF(0.25f, 0.5f, 1.0f, 0.75f));
    // A missing alpha does not mean opaque. The whole colour is given up for mid gray, although
    // red, green and blue were all 1.
    EXPECT_EQ(settings.value("TitleColor").value<QColor>(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(log.contains("use gray color for key:TitleColor"));
    // A picture name turns into a brush with that picture as its texture, whereas a name that
    // leads to no picture gives the plain gray colour.
    const QBrush pattern = settings.value("TextureColor").value<QBrush>();
    EXPECT_EQ(pattern.textureImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(settings.value("MissingPictureColor").value<QColor>(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(settings.value("DraggingRectColor").typeId(), QMetaType::Double);
    // The same kind of complete component map that becomes a colour under "PanelColor" stays a map
    // here, so the spelling of the key decides: "Color" alone and the plural "Colors" are left as
    // they are.
    EXPECT_EQ(settings.value("Color").typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(settings.value("TitleColors").typeId(), QMetaType::QVariantMap);

    EXPECT_TRUE(LoadAppSetting(folder + "/missing.plist", platform::Bundle(folder)).isEmpty());
}

TEST(AppSetting, ShippedFileHasEveryKey)
{
    InitAppSetting();
    for (const char* key :
         {"BrandType", "RecentlyFileMaxCount", "DraggingRectColor", "EditViewTextColor", "ResourceViewItemTitleColor",
          "EditBackgroundColor", "ResourceListTextColors", "EditViewTitleColors", "GenEditBoxBorderColors",
          "ShutDownCountDownTime", "DrawProgressOnDock", "DVDDLDiscCapacitySize", "DVDBurningEstimatedSizeRatio"})
        EXPECT_TRUE(g_dicAppSetting.contains(key)) << key;
    for (const QString& key :
         {AppSettingDVDBurningSpeedKey, AppSettingDefaultDVDNameKey, AppSettingFileNameInvalidCharaterSetKey,
          AppSettingDVDNameInvalidCharaterSetKey, AppSettingURLCodeKey, AppSettingMessageCodeKey})
        EXPECT_TRUE(g_dicAppSetting.contains(key)) << key.toStdString();
    for (const char* key :
         {"PIPResouceListBkgColor", "PIPBackImageViewColor", "PlayerScrollerCornerColor", "DVDOut8GColor"})
        EXPECT_EQ(g_dicAppSetting.value(key).typeId(), QMetaType::QColor) << key;
    EXPECT_EQ(RecentlyFileMaxCount(), 10);
    // A negative count is ignored in favour of 10, while a positive one such as 4 is passed on.
    g_dicAppSetting.insert("RecentlyFileMaxCount", -3);
    EXPECT_EQ(RecentlyFileMaxCount(), 10);
    g_dicAppSetting.insert("RecentlyFileMaxCount", 4);
    EXPECT_EQ(RecentlyFileMaxCount(), 4);
    ReleaseAppSetting();
    EXPECT_TRUE(g_dicAppSetting.isEmpty());
}

TEST_F(PreferencesTest, StartUpMakesNoOutputFolderTouchesNoOtherFileAndShutDownReleasesEverything)
{
    // Removed beforehand, so that its absence after start-up proves that start-up did not create
    // it.
    QDir(MoviesProductFolder()).removeRecursively();
    // A file beside the application's own preferences, which start-up has to leave byte for byte
    // as it was.
    const QString stranger = QDir::homePath() + "/Library/Preferences/com.Quillmere.Pelvaro.plist";
    ASSERT_TRUE(testsupport::writeFile(stranger, "kept"));
    InitGlobalData();

    EXPECT_FALSE(QFileInfo::exists(MoviesProductFolder())) << "output folders are made when first used";
    EXPECT_EQ(testsupport::readFile(stranger), "kept");
    EXPECT_TRUE(FolderExist(ApplicationSupportFolder() + "/MediaBrowser"));
    EXPECT_EQ(g_dicPreferences.value(ForceQuitApplicatinKey), QVariant(false));
    EXPECT_FALSE(g_dicAppSetting.isEmpty());
    ASSERT_TRUE(g_maclog);
    EXPECT_EQ(g_maclog->filePath(), qEnvironmentVariable("XDG_STATE_HOME")
                                        + "/Quillmere/Dravonix Video Editor/Logs/"
                                          "Dravonix Video Editor.log");
    // The path was spelled out from the environment variable just above. Comparing it with
    // StateFolder as well ties that function to the same place.
    EXPECT_EQ(g_maclog->filePath(), StateFolder() + "/Logs/Dravonix Video Editor.log");

    ReleaseGlobalData();
    EXPECT_TRUE(g_dicPreferences.isEmpty());
    EXPECT_TRUE(g_dicAppSetting.isEmpty());
    EXPECT_FALSE(g_maclog);
    // Releasing empties the dictionaries in memory only. The values remain in the store for the
    // next start.
    EXPECT_TRUE(defaults().objectForKey(PreSnapshotFolderKey).isValid());
}
