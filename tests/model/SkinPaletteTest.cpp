// SPDX-License-Identifier: GPL-3.0-or-later
// The skin's palette by role: the bundle's file gives every role the colour of the style
// guide, and a damaged or partial file leaves the roles it lacks without a colour.

#include "model/skins/SkinPalette.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(SkinPalette, TheBundleGivesEveryRoleItsColour)
{
    const SkinPalette palette = SkinPalette::fromFile(SkinPalette::pathIn(platform::Bundle::mainBundle()));
    // Covers the roles not compared one by one below, and stops the test if the file could not be
    // read in full.
    ASSERT_TRUE(palette.isComplete());
    EXPECT_EQ(palette.color(SkinPalette::Canvas), QColor(0x17, 0x19, 0x1D));
    EXPECT_EQ(palette.color(SkinPalette::Panel), QColor(0x1F, 0x22, 0x27));
    EXPECT_EQ(palette.color(SkinPalette::Text), QColor(0xE8, 0xEA, 0xED));
    EXPECT_EQ(palette.color(SkinPalette::Accent), QColor(0x3B, 0x8E, 0xEA));
    // Two calls must return a reference to the same object, so the addresses are compared.
    EXPECT_EQ(&SkinPalette::current(), &SkinPalette::current());
    EXPECT_TRUE(SkinPalette::current().isComplete());
}

TEST(SkinPalette, RolesAFileLacksOrCannotReadStayWithoutAColour)
{
    const QString folder = testsupport::makeScratchFolder(QStringLiteral("palette"));
    // The names also serve as file names. The three cases are no file, a file that is no property
    // list, and a valid one whose text role holds a word that is no colour.
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"missing", {}},
        {"not a property list", "#17191D"},
        {"two roles, one of them no colour",
         R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
         R"(<key>canvas</key><string>#102030</string><key>text</key><string>white-ish</string></dict></plist>)"},
    };
    for (const auto& c : cases) {
        const QString path = folder + QStringLiteral("/%1.plist").arg(QString::fromLatin1(c.name));
        // An empty text means that no file is written, so the "missing" case reads a path that
        // does not exist.
        if (!c.text.isEmpty()) {
            ASSERT_TRUE(testsupport::writeFile(path, c.text));
        }
        const SkinPalette palette = SkinPalette::fromFile(path);
        EXPECT_FALSE(palette.isComplete()) << c.name;
        // Text is without a colour in all three cases: in the last one the key is present, but its
        // value cannot be read.
        EXPECT_FALSE(palette.color(SkinPalette::Text).isValid()) << c.name;
    }
    // Reads the last case's file again. One bad role must not spoil the others: canvas still gives
    // #102030.
    const SkinPalette partial =
        SkinPalette::fromFile(folder + QStringLiteral("/two roles, one of them no colour.plist"));
    EXPECT_EQ(partial.color(SkinPalette::Canvas), QColor(0x10, 0x20, 0x30));
}
