/*
 * Runs the library copy between two scratch folders and judges it by the files left in the support
 * folder. Each test starts with a version 1 bundle holding one effect and one transition, and no
 * support folder. The tests then change the bundle, the installed files or both, and call copy()
 * again. The version number in each folder's pelvaroRes.plist decides whether a bundle counts as
 * new, so the tests raise it through writeBundle and read the installed one back through
 * installed().
 */
#include "model/resources/ResourceFolderCopy.h"

#include "platform/PropertyList.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// A bundle library and a support folder of its own per test.
class LibraryCopy : public ::testing::Test {
protected:
    // The scratch folder is emptied first, since a support folder left by an earlier run would
    // already hold an installed version. _support is only named here, so the first copy has to
    // create it.
    void SetUp() override
    {
        const QString root = testsupport::makeScratchFolder(QStringLiteral("library-copy"));
        QDir(root).removeRecursively();
        _bundle = root + QStringLiteral("/bundle");
        _support = root + QStringLiteral("/support");
        QDir().mkpath(_bundle);
        writeBundle(1, "effect v1");
        ASSERT_TRUE(testsupport::writeFile(bundlePath("Transitions/Dissolve/resource.json"), "dissolve"));
    }

    // Version and effect text are written together, so the text found in the support folder tells
    // which version it came from. The transition is left as SetUp wrote it.
    void writeBundle(int version, const QByteArray& effect)
    {
        ASSERT_TRUE(platform::PropertyList::write(QVariantMap{{QStringLiteral("NLEResourceVersion"), version}},
                                                  bundlePath("pelvaroRes.plist")));
        ASSERT_TRUE(testsupport::writeFile(bundlePath("EffectPlug/Sepia/resource.json"), effect));
    }

    QString bundlePath(const QString& relative) const { return _bundle + QLatin1Char('/') + relative; }
    QString supportPath(const QString& relative) const { return _support + QLatin1Char('/') + relative; }
    bool copy() const { return CopyNLEPlatformResourceToResFolder(_bundle, _support); }
    // Read from disk at each call, so it shows what the last copy really stored.
    QVariantMap installed() const { return platform::PropertyList::readDictionary(supportPath("pelvaroRes.plist")); }

    QString _bundle;
    QString _support;
};

}  // namespace

TEST_F(LibraryCopy, EachVersionIsCopiedOnceAndKeepsWhatTheUserAdded)
{
    ASSERT_TRUE(copy());
    EXPECT_EQ(testsupport::readFile(supportPath("EffectPlug/Sepia/resource.json")), "effect v1");
    EXPECT_EQ(testsupport::readFile(supportPath("Transitions/Dissolve/resource.json")), "dissolve");
    EXPECT_EQ(installed().value("NLEResourceVersion"), 1);

    // The same version again copies nothing.
    ASSERT_TRUE(testsupport::writeFile(supportPath("EffectPlug/Sepia/resource.json"), "changed here"));
    // The edited file serves as a marker: a second copy would turn "changed here" back into
    // "effect v1".
    ASSERT_TRUE(copy());
    EXPECT_EQ(testsupport::readFile(supportPath("EffectPlug/Sepia/resource.json")), "changed here");

    // A newer version replaces the bundle's files and keeps downloads, the media list and the
    // other entries of the support folder's plist.
    ASSERT_TRUE(testsupport::writeFile(supportPath("EffectPlug/Merge/Pack/resource.json"), "downloaded"));
    ASSERT_TRUE(testsupport::writeFile(supportPath("AVFileResource.xml"), "media list"));
    // The entry is added to the installed plist, whose version stays 1, so the version 2 bundle
    // below still counts as newer.
    QVariantMap info = installed();
    info.insert("DownloadedPacks", QStringList{"Pack"});
    ASSERT_TRUE(platform::PropertyList::write(info, supportPath("pelvaroRes.plist")));
    writeBundle(2, "effect v2");
    ASSERT_TRUE(copy());
    EXPECT_EQ(testsupport::readFile(supportPath("EffectPlug/Sepia/resource.json")), "effect v2");
    EXPECT_EQ(testsupport::readFile(supportPath("EffectPlug/Merge/Pack/resource.json")), "downloaded");
    EXPECT_EQ(testsupport::readFile(supportPath("AVFileResource.xml")), "media list");
    EXPECT_EQ(installed().value("NLEResourceVersion"), 2);
    // The string list comes back from the plist as a list of variants, so it is compared in that
    // form.
    EXPECT_EQ(installed().value("DownloadedPacks"), QVariantList{"Pack"});
    // The working folder of the update must not stay behind after success.
    EXPECT_FALSE(QDir(supportPath(".library-update")).exists());
}

TEST_F(LibraryCopy, AMissingFolderComesBackAtTheSameVersion)
{
    ASSERT_TRUE(copy());
    ASSERT_TRUE(testsupport::writeFile(supportPath("EffectPlug/Sepia/resource.json"), "changed here"));
    // The installed version is unchanged, so the missing folder alone has to trigger the repair.
    // The effect folder is still there and keeps its edited file.
    QDir(supportPath("Transitions")).removeRecursively();
    ASSERT_TRUE(copy());
    EXPECT_EQ(testsupport::readFile(supportPath("Transitions/Dissolve/resource.json")), "dissolve");
    EXPECT_EQ(testsupport::readFile(supportPath("EffectPlug/Sepia/resource.json")), "changed here");
}

TEST_F(LibraryCopy, AFailedCopyLeavesTheOldLibraryAndIsTriedAgain)
{
    ASSERT_TRUE(copy());
    writeBundle(2, "effect v2");
    // An item that cannot be read: a link to nothing.
    ASSERT_TRUE(QFile::link(bundlePath("missing.png"), bundlePath("EffectPlug/Sepia/thumbnail.png")));
    // Remains of an interrupted update. They must not be merged into the next one, which is
    // checked after the retry below.
    ASSERT_TRUE(testsupport::writeFile(supportPath(".library-update/new/EffectPlug/left-over"), "interrupted"));
    // One unreadable item fails the whole copy. The old files and version number 1 both stay, and
    // because the number was not raised, the next call sees version 2 as still to be installed.
    EXPECT_FALSE(copy());
    EXPECT_EQ(testsupport::readFile(supportPath("EffectPlug/Sepia/resource.json")), "effect v1");
    EXPECT_EQ(testsupport::readFile(supportPath("Transitions/Dissolve/resource.json")), "dissolve");
    EXPECT_EQ(installed().value("NLEResourceVersion"), 1);
    EXPECT_FALSE(QDir(supportPath(".library-update")).exists());

    // With the broken link gone, the same bundle can be copied without any other preparation.
    ASSERT_TRUE(QFile::remove(bundlePath("EffectPlug/Sepia/thumbnail.png")));
    ASSERT_TRUE(copy());
    EXPECT_EQ(testsupport::readFile(supportPath("EffectPlug/Sepia/resource.json")), "effect v2");
    EXPECT_FALSE(QFile::exists(supportPath("EffectPlug/left-over")));
    EXPECT_EQ(installed().value("NLEResourceVersion"), 2);
}

TEST_F(LibraryCopy, WithoutABundleLibraryNothingIsCopied)
{
    QDir(_bundle).removeRecursively();
    // No plist may be written either, since it would record a version that was never installed.
    EXPECT_FALSE(copy());
    EXPECT_FALSE(QFile::exists(supportPath("pelvaroRes.plist")));
}
