// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PropertyList.h"
#include "support/CaseNames.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <ostream>

using platform::PropertyList;

namespace {

// Checks that property lists survive writing and reading in both formats, and that failures leave
// nothing half done. A sample tree with many kinds of value goes through a file and is compared
// node by node with the original. Broken or missing input must give an empty result, and a write
// that is refused or fails must leave the previous file as it was. The last test feeds in binary
// lists with characters XML cannot hold, which must come back replaced and stay stable from then
// on.
QVariantMap sampleTree()
{
    QVariantMap inner;
    // Whole seconds in UTC, because dates in the XML format carry no fraction of a second.
    inner["when"] = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10), Qt::UTC);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    inner["bytes"] = QByteArray("\x00\x01\xfe\xff", 4);
    inner["list"] = QVariantList{1, QVariantList{"deep", 2.5}, QVariantMap{{"k", true}}};
    QVariantMap root;
    // The last character lies beyond U+FFFF, so it takes two UTF-16 units in a QString and four
    // bytes in UTF-8.
    root["name"] = QString::fromUtf8("Vidéo 日本語 \xF0\x9F\x8E\xAC");
    root["count"] = qint64(-42);
    // 2 to the power 40 does not fit in 32 bits, so a reader or writer that narrows integers would
    // be caught.
    root["big"] = qint64(1) << 40;
    // 0.125 is exact in binary, so passing through decimal text cannot change it.
    root["ratio"] = 0.125;
    root["on"] = false;
    root["inner"] = inner;
    root["empty"] = QVariantList{};
    return root;
}

// Walks both trees together, choosing the comparison by the type of the expected value. An ASSERT
// leaves only the current call: the failure is recorded, but the comparison goes on with the
// neighbouring values.
void expectSameTree(const QVariant& actual, const QVariant& expected)
{
    if (expected.typeId() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        ASSERT_EQ(a.keys(), e.keys());
        for (const QString& key : e.keys())
            expectSameTree(a.value(key), e.value(key));
    } else if (expected.typeId() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        // Must stop here when the sizes differ, since the loop indexes the actual list by the
        // expected size.
        ASSERT_EQ(a.size(), e.size());
        for (int i = 0; i < e.size(); ++i)
            expectSameTree(a[i], e[i]);
    } else if (expected.typeId() == QMetaType::QDateTime) {
        // Compares the moment in time, so a date that comes back in another time zone
        // representation still matches.
        EXPECT_EQ(actual.toDateTime().toMSecsSinceEpoch(), expected.toDateTime().toMSecsSinceEpoch());
    } else if (expected.typeId() == QMetaType::Bool) {
        // The type is checked first because the number 0 would also convert to false.
        EXPECT_EQ(actual.typeId(), QMetaType::Bool);
        EXPECT_EQ(actual.toBool(), expected.toBool());
    } else {
        // QVariant compares integers of different widths by value, so an int 1 that is read back
        // as a 64-bit 1 still matches.
        EXPECT_EQ(actual, expected) << actual.typeName() << " vs " << expected.typeName();
    }
}

struct FormatCase {
    const char* name;
    PropertyList::Format format;

    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }
};

class RoundTrip : public ::testing::TestWithParam<FormatCase> {};

}  // namespace

TEST_P(RoundTrip, KeepsEveryKindOfValue)
{
    const QString path = testsupport::makeScratchFolder("plist") + "/tree.plist";
    ASSERT_TRUE(PropertyList::write(sampleTree(), path, GetParam().format));
    expectSameTree(PropertyList::read(path), sampleTree());
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(FormatCase{"Xml", PropertyList::Format::Xml},
                                           FormatCase{"Binary", PropertyList::Format::Binary}),
                         testsupport::RowName());

TEST(PropertyList, BrokenInputGivesEmptyResult)
{
    const QByteArray xml = PropertyList::toData(sampleTree(), PropertyList::Format::Xml);
    const QByteArray bin = PropertyList::toData(sampleTree(), PropertyList::Format::Binary);
    // No data at all, both formats cut in half, a binary list cut to 12 bytes, plain text, and XML
    // with a key that has no value in a dictionary that is not closed.
    const QList<QByteArray> broken = {
        {},           xml.left(xml.size() / 2),     bin.left(bin.size() / 2),
        bin.left(12), "not a property list at all", "<?xml version=\"1.0\"?><plist><dict><key>a</key></plist>",
    };
    for (const QByteArray& data : broken)
        EXPECT_FALSE(PropertyList::fromData(data).isValid()) << data.left(40).toStdString();
}

TEST(PropertyList, MissingFileGivesEmptyDictionary)
{
    EXPECT_TRUE(PropertyList::readDictionary(testsupport::homeFolder() + "/nothing.plist").isEmpty());
}

TEST(PropertyList, RefusedTreeLeavesOldFileWhole)
{
    const QString path = testsupport::makeScratchFolder("plist-refused") + "/keep.plist";
    ASSERT_TRUE(PropertyList::write(QVariantMap{{"v", 1}}, path));
    // The refusal must come before the old file is touched, so the 1 written above is still there
    // afterwards.
    EXPECT_FALSE(PropertyList::write(QVariant(42), path));  // no dictionary or array root
    EXPECT_EQ(PropertyList::readDictionary(path).value("v").toInt(), 1);
}

TEST(PropertyList, FailedWriteLeavesOldFileWhole)
{
    const QString folder = testsupport::makeScratchFolder("plist-full");
    const QString path = folder + "/keep.plist";
    ASSERT_TRUE(PropertyList::write(QVariantMap{{"v", 1}}, path));
    // Starts as true so that only a write reporting failure can satisfy the check below.
    bool wrote = true;
    {
        // Files may not grow past 1 KiB, as on a full disk, whatever the user's rights.
        const testsupport::FileSizeLimit limit(1024);
        // The text alone needs 8192 bytes against a limit of 1024, so the write must fail on the
        // way. The limit ends with the block, before the results are checked.
        wrote = PropertyList::write(QVariantMap{{"v", 2}, {"text", QString(8192, QLatin1Char('x'))}}, path);
    }
    EXPECT_FALSE(wrote);
    EXPECT_EQ(PropertyList::readDictionary(path).value("v").toInt(), 1);
    // Hidden files are listed too, so that a leftover temporary file would be noticed under a
    // dotted name as well.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.plist"});  // no half-written file
}

// A binary list may hold text with characters XML cannot carry (controls, U+FFFF): what is read
// of it must still write in either format and read back (user defaults are written as XML).
TEST(PropertyList, CharactersXmlCannotCarryWriteAndReadBack)
{
    const QString replaced(QChar::ReplacementCharacter);
    const struct {
        const char* name;
        // These literals contain zero bytes, so the lengths are passed explicitly; they must be
        // adjusted whenever the bytes change.
        QByteArray binary;
        QVariant expected;
    } rows[] = {
        {"string",
         QByteArray("bplist00\xa1\x01\x51\x01\x08\x0a\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x02"
                    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0c",
                    46),
         QVariantList{replaced}},
        {"key",
         QByteArray("bplist00\xd1\x01\x02\x51\x01\x10\x01\x08\x0b\x0d\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x03"
                    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0f",
                    50),
         QVariantMap{{replaced, 1}}},
        {"noncharacter",
         QByteArray("bplist00\xa1\x01\x61\xff\xff\x08\x0a\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x02"
                    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x0d",
                    47),
         QVariantList{replaced}},
    };
    for (const auto& row : rows) {
        // The unusual character must not make the list unreadable: it is accepted here, and the
        // comparison below expects U+FFFD in its place.
        const QVariant read = PropertyList::fromData(row.binary);
        ASSERT_TRUE(read.isValid()) << row.name;
        for (const auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
            QString problem;
            const QVariant again = PropertyList::fromData(PropertyList::toData(read, format), &problem);
            EXPECT_TRUE(problem.isEmpty()) << row.name << ": " << problem.toStdString();
            // The expected value is the same for both formats, so the replacement also holds in
            // binary, which could have carried the original character.
            expectSameTree(again, row.expected);
        }
    }
}
