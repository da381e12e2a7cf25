// SPDX-License-Identifier: GPL-3.0-or-later
// Property lists built to crash or exhaust a reader read as damaged: refused with a reason,
// and set aside where the user's own files are read.

#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/HostilePropertyLists.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using platform::PropertyList;

namespace {

// Runs the same set of hostile lists through three ways in: parsing bytes in memory, reading a
// user's file, and opening preferences on that file. The parameter carries a name, which also
// names the scratch folder, and the bytes that go into the file. Refusal must come with a reason,
// and the two user-file routes must also move the file to a ".damaged" name with its bytes
// unchanged. A separate test at the end marks the other side of the boundary, with deep and shared
// structures that must still be read.
class HostilePropertyList : public ::testing::TestWithParam<testsupport::HostilePropertyList> {
protected:
    // The hostile file, alone in a folder of its own.
    QString writeHostileFile()
    {
        QString path = testsupport::makeScratchFolder("hostile-" + GetParam().name) + "/list.plist";
        // A ".damaged" copy left from an earlier run could satisfy the comparisons below without
        // this run having set anything aside.
        QFile::remove(path + ".damaged");
        EXPECT_TRUE(testsupport::writeFile(path, GetParam().data));
        return path;
    }
};

TEST_P(HostilePropertyList, IsRefusedWithAReason)
{
    QString problem;
    EXPECT_FALSE(PropertyList::fromData(GetParam().data, &problem).isValid());
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(PropertyList::read(writeHostileFile()).isValid());
}

TEST_P(HostilePropertyList, AUserFileIsSetAsideAndReadsAsEmpty)
{
    const QString path = writeHostileFile();
    EXPECT_TRUE(PropertyList::readUserDictionary(path).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(testsupport::readFile(path + ".damaged"), GetParam().data);
}

TEST_P(HostilePropertyList, PreferencesStartEmptyAndAreWrittenAfresh)
{
    const QString path = writeHostileFile();
    {
        // The block ends this object before the path is opened again, so the 7 found by the second
        // instance has to come from the new file on disk.
        platform::UserDefaults defaults(path);
        EXPECT_FALSE(defaults.objectForKey("a").isValid());
        defaults.setObject(7, "a");
        EXPECT_TRUE(defaults.synchronize());
    }
    EXPECT_EQ(testsupport::readFile(path + ".damaged"), GetParam().data);
    EXPECT_EQ(platform::UserDefaults(path).objectForKey("a").toInt(), 7);
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePropertyList, ::testing::ValuesIn(testsupport::hostilePropertyLists()),
                         [](const auto& info) {
                             // Test names in googletest may not contain hyphens, so a list named
                             // "a-b" shows up as "a_b".
                             return QString(info.param.name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

}  // namespace

TEST(PropertyListCheck, NestingUpToTheLimitAndSharedObjectsStillRead)
{
    QVariant deep = QVariantList{"bottom"};
    // One array to start with and 254 more for levels 2 to 255 make 255 arrays around the string.
    // That depth must still be read; the single wrap added after the loop makes 256, which must be
    // refused.
    for (int level = 2; level < 256; ++level)
        deep = QVariantList{deep};
    for (const auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary})
        EXPECT_TRUE(PropertyList::fromData(PropertyList::toData(deep, format)).isValid());
    deep = QVariantList{deep};
    QString problem;
    // The writer puts out the tree that is too deep; the refusal and its reason come from the
    // reader.
    EXPECT_FALSE(PropertyList::fromData(PropertyList::toData(deep), &problem).isValid());
    EXPECT_TRUE(problem.contains("deeper")) << problem.toStdString();

    // libplist's writer shares equal values: a thousand equal strings are one object.
    const QVariantList same(1000, QVariant("same text"));
    // A thousand references to one object must not be taken for an attempt to exhaust the reader,
    // and must expand to the full list again.
    EXPECT_EQ(PropertyList::fromData(PropertyList::toData(same, PropertyList::Format::Binary)).toList(), same);
}
