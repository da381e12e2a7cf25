// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/StringsFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using platform::Bundle;
using platform::StringsFile;

namespace {

// A bundle folder with `info` as its Info.plist and one strings file.
QString makeBundle(const QString& name, const QVariantMap& info, const QString& stringsFile, const QByteArray& strings)
{
    QString folder = testsupport::makeScratchFolder(name);
    // A gtest ASSERT cannot stand in a function that returns a value, so a failed write is only
    // reported here and the test still gets the folder path.
    EXPECT_TRUE(platform::PropertyList::write(info, folder + "/Info.plist"));
    EXPECT_TRUE(testsupport::writeFile(folder + "/" + stringsFile, strings));
    return folder;
}

}  // namespace

// The three entries differ in the spacing around the equals sign, and the last one ends the text
// without a newline, so neither spacing nor a final line break may matter. Both comment styles
// stand between entries.
TEST(StringsFile, ParsesEntriesCommentsAndEscapes)
{
    bool ok = false;
    const auto table = StringsFile::parse(
        "/* header */\n\"OK\" = \"OK\";\n// note\n\"Quote\"=\"say \\\"hi\\\"\\n\";\n\"Euro\" = \"\\U20AC\";", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(table.value("OK"), "OK");
    EXPECT_EQ(table.value("Quote"), "say \"hi\"\n");
    // The text holds a backslash, U and four hex digits; they become the single UTF-16 unit
    // 0x20AC, not six characters.
    EXPECT_EQ(table.value("Euro"), QString(QChar(0x20AC)));
}

// The four texts break one rule each: no closing semicolon, no equals sign, no closing quote (so
// the semicolon belongs to the value), and no quoted string at all.
TEST(StringsFile, MalformedTextGivesEmptyTable)
{
    for (const char* text : {"\"a\" = \"b\"", "\"a\" \"b\";", "\"a\" = \"unterminated;", "junk"}) {
        // Starts as true, so the check below passes only when the parser itself clears it.
        bool ok = true;
        EXPECT_TRUE(StringsFile::parse(text, &ok).isEmpty()) << text;
        EXPECT_FALSE(ok) << text;
    }
}

// A look-up answers from the table first, then with the default the caller gave, then with the
// key. The default must not hide an entry that exists.
TEST(Bundle, ReadsInfoAndStringsAndFallsBackToKey)
{
    const QString folder = makeBundle("bundle", {{"CFBundleName", "Editor"}}, "Localizable.strings",
                                      "\"SaveDocumentBeforeQuit\" = \"Save changes?\";\n");

    Bundle bundle(folder);
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleName").toString(), "Editor");
    EXPECT_EQ(bundle.localizedString("SaveDocumentBeforeQuit"), "Save changes?");
    EXPECT_EQ(bundle.localizedString("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(bundle.localizedString("NoSuchKey", "English text"), "English text");
    EXPECT_EQ(bundle.localizedString("SaveDocumentBeforeQuit", "English text"), "Save changes?");
    // No InfoPlist.strings is in this folder, so the localized look-up falls through to the plain
    // Info.plist value.
    EXPECT_EQ(bundle.objectForLocalizedInfoDictionaryKey("CFBundleName").toString(), "Editor");
    EXPECT_EQ(bundle.pathForResource("Info", "plist"), folder + "/Info.plist");
    EXPECT_TRUE(bundle.pathForResource("Missing", "xml").isEmpty());
}

// The override works key by key: CFBundleName is in both files and comes from the strings file,
// while SupportURL is only in Info.plist and still answers. The plain look-up keeps giving the
// unlocalized name.
TEST(Bundle, LocalizedInfoPrefersInfoPlistStrings)
{
    const QString folder = makeBundle("bundle-localized", {{"CFBundleName", "Editor"}, {"SupportURL", "https://a"}},
                                      "InfoPlist.strings", "\"CFBundleName\" = \"Montage\";\n");

    Bundle bundle(folder);
    EXPECT_EQ(bundle.objectForLocalizedInfoDictionaryKey("CFBundleName").toString(), "Montage");
    EXPECT_EQ(bundle.objectForLocalizedInfoDictionaryKey("SupportURL").toString(), "https://a");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleName").toString(), "Editor");
}

TEST(Bundle, CorruptFilesGiveEmptyResults)
{
    const QString folder = testsupport::makeScratchFolder("bundle-corrupt");
    for (const char* name : {"/Info.plist", "/Localizable.strings"}) {
        // The file object lives for one pass of the loop; its destructor flushes and closes it, so
        // both broken files are on disk before the bundle is made.
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><plist><dict><key>x");
    }
    Bundle bundle(folder);
    EXPECT_TRUE(bundle.infoDictionary().isEmpty());
    // A table that could not be read acts like an empty one: the key comes back.
    EXPECT_EQ(bundle.localizedString("x"), "x");
}

// Two bundles on one folder cover both orders: the switch before the first look-up, and the switch
// after the folder's own table has already answered.
TEST(Bundle, UsesAFixtureStringsTableAndGoesBack)
{
    const QString folder = makeBundle("bundle-switch", {}, "Localizable.strings", "\"OK\" = \"Fine\";\n");
    const QString fixture = testsupport::makeScratchFolder("bundle-switch-fixture") + "/Fixture.strings";
    ASSERT_TRUE(testsupport::writeFile(fixture, "\"OK\" = \"Agreed\";\n"));
    Bundle switchedFirst(folder);
    switchedFirst.useStringsTable(fixture);  // before any look-up
    EXPECT_EQ(switchedFirst.localizedString("OK"), "Agreed");
    // An empty path ends the switch and brings the folder's own table back.
    switchedFirst.useStringsTable({});
    EXPECT_EQ(switchedFirst.localizedString("OK"), "Fine");

    Bundle switchedLater(folder);
    EXPECT_EQ(switchedLater.localizedString("OK"), "Fine");
    switchedLater.useStringsTable(fixture);
    EXPECT_EQ(switchedLater.localizedString("OK"), "Agreed");
}

TEST(Bundle, FirstLookUpsFromSeveralThreadsAtOnceSeeWholeTables)
{
    const QString folder =
        makeBundle("bundle-threads", {{"CFBundleName", "Editor"}}, "Localizable.strings", "\"OK\" = \"Fine\";\n");
    // Nothing is looked up on this thread, so the threads below make the bundle's first look-ups.
    Bundle bundle(folder);
    constexpr int kThreads = 8;
    std::atomic<int> started{0};
    std::atomic<int> answeredRight{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kThreads; ++i) {
        // The lambda refers to the locals above, which is sound only because the test waits for
        // the threads before it returns.
        threads.emplace_back(QThread::create([&] {
            ++started;
            while (started.load() < kThreads)  // every thread asks at the same moment
                QThread::yieldCurrentThread();
            // Each thread counts only a fully right answer, and the comparison with kThreads is
            // left to the main thread.
            if (bundle.localizedString("OK") == "Fine"
                && bundle.objectForInfoDictionaryKey("CFBundleName").toString() == "Editor"
                && bundle.objectForLocalizedInfoDictionaryKey("CFBundleName").toString() == "Editor")
                ++answeredRight;
        }));
        threads.back()->start();
    }
    // Must come before the vector goes: destroying a QThread that still runs aborts the program.
    for (const auto& thread : threads)
        thread->wait();
    EXPECT_EQ(answeredRight.load(), kThreads);
}

TEST(Bundle, MainBundleHasTheProductInformation)
{
    EXPECT_FALSE(Bundle::mainBundle().infoDictionary().isEmpty());
}
