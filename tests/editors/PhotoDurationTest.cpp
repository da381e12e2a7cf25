// SPDX-License-Identifier: GPL-3.0-or-later
// The duration fields (carrying between fields, steps, what they refuse) and the photo page's
// length: applied when an edit ends and on Done, to one photo or every main-track photo,
// never below one frame, and put back to 5 s by Reset.

#include "InspectorFixture.h"

#include "editors/DurationFields.h"
#include "model/clips/VideoClip.h"
#include "model/project/CommonTrack.h"
#include "toolkit/ImageButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

using Field = DurationFields::Field;

// The fields on their own, with no clip behind them: what is typed or stepped changes only the
// fields.
class DurationFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(editorstest::loadSkinSlices());
        fields.show();
        // Keyboard focus takes effect only in an active window, and both the typing and the step
        // buttons depend on which field has it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fields));
    }
    QString shown() const
    {
        // Joins the fields in the order of the enum, hours first and frames last, so 5 s reads
        // 00:00:05:00.
        QStringList parts;
        for (int which = 0; which < DurationFields::FieldCount; ++which)
            parts << fields.field(Field(which))->text();
        return parts.join(QLatin1Char(':'));
    }
    // Types `text` into a field in place of what it holds and ends the edit with Return.
    void type(Field which, const QString& text)
    {
        QLineEdit* field = fields.field(which);
        field->setFocus();
        // Without the selection the typed digits would join the old ones instead of replacing
        // them.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    DurationFields fields;
};

// The same typing, but into the fields of an open inspector, where ending the edit also changes
// the clip. The inspector must have been opened on a photo first.
class PhotoDuration : public InspectorFixture {
protected:
    DurationFields& fields() { return *inspector().durationFields(); }
    void type(Field which, const QString& text)
    {
        // Asserted in a void helper: a failure ends the helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&inspector()));
        QLineEdit* field = fields().field(which);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

}  // namespace

TEST_F(DurationFieldsTest, LengthsShowAndCarry)
{
    struct Case {
        int64_t milliseconds;
        const char* shown;
    };
    // A frame is 40 ms and parts of one are cut off: 6200 is 6 s and 200 / 40 = 5 frames, and
    // 59'999 leaves 999 ms, which is 24 frames. 3'723'040 is 1 h, 2 min, 3 s and one frame. Less
    // than a frame, or less than nothing, shows as zero.
    const Case cases[] = {
        {5000, "00:00:05:00"},      {6200, "00:00:06:05"}, {59'999, "00:00:59:24"},
        {3'723'040, "01:02:03:01"}, {39, "00:00:00:00"},   {-500, "00:00:00:00"},
    };
    for (const Case& c : cases) {
        fields.setTimeValue(c.milliseconds);
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown)) << c.milliseconds;
    }
    fields.setTimeValue(5000);
    type(DurationFields::Frames, QStringLiteral("30"));
    // The value is the plain sum of the fields, so 30 frames count in full although a second holds
    // only 25.
    EXPECT_EQ(fields.timeValue(), 5000 + 30 * 40);
    // Carrying alone makes the 30 frames one second.
    fields.updateTimeValueState();
    // The five frames beyond the full second are gone, so this is 6000 ms and not the 6200 the
    // fields summed to before. Setting 6200 with setTimeValue shows 00:00:06:05 instead.
    EXPECT_EQ(shown(), QStringLiteral("00:00:06:00"));
}

TEST_F(DurationFieldsTest, StepsActOnTheEditedFieldElseOnTheFrames)
{
    fields.setTimeValue(60'000);
    fields.field(DurationFields::Seconds)->setFocus();
    // The seconds stand at 0, so the step borrows from the minutes: 00:01:00:00 becomes 59 s.
    QTest::mouseClick(fields.downButton(), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("00:00:59:00"));

    fields.setTimeValue(60'000);
    // Takes the focus off the seconds field, so the next step falls to the frames. They stand at
    // 0, and the expected result is that nothing is borrowed from the minute.
    fields.setFocus();
    QTest::mouseClick(fields.downButton(), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("00:01:00:00"));

    fields.setTimeValue(0);
    QTest::mouseClick(fields.downButton(), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("00:00:00:00"));
    QTest::mouseClick(fields.upButton(), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("00:00:00:01"));
    // 24 frames is the most a second shows, so one step up has to carry into the seconds.
    fields.setTimeValue(int64_t{24} * 40);
    QTest::mouseClick(fields.upButton(), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringLiteral("00:00:01:00"));
}

TEST_F(DurationFieldsTest, LettersAndTooManyDigitsAreRefused)
{
    QLineEdit* minutes = fields.field(DurationFields::Minutes);
    minutes->setFocus();
    minutes->selectAll();
    // The letters are dropped one by one and the digits around them kept, so 1 and 2 fill the
    // field and 345 no longer fits.
    QTest::keyClicks(minutes, QStringLiteral("a1x2345"));
    EXPECT_EQ(minutes->text(), QStringLiteral("12"));
    QLineEdit* hours = fields.field(DurationFields::Hours);
    hours->setFocus();
    hours->selectAll();
    QTest::keyClicks(hours, QStringLiteral("99999999999"));
    // The hours take four digits where the minutes take two.
    EXPECT_EQ(hours->text(), QStringLiteral("9999"));
    EXPECT_EQ(fields.value(DurationFields::Hours), 9999);
}

TEST_F(PhotoDuration, EndingAnEditGivesThePhotoTheTypedLength)
{
    const auto photo = place(ClipType::Image, 5000);
    MedieEditWndCtrl& window = open(photo);
    EXPECT_EQ(fields().field(DurationFields::Seconds)->text(), QStringLiteral("05"));
    type(DurationFields::Frames, QStringLiteral("30"));
    // 5 s and 30 frames of 40 ms are 5000 + 1200. The fields are then filled again from that
    // length, so the five spare frames survive here as 06 and 05.
    EXPECT_EQ(photo->duration(), 6200);
    EXPECT_EQ(fields().field(DurationFields::Seconds)->text(), QStringLiteral("06"));
    EXPECT_EQ(fields().field(DurationFields::Frames)->text(), QStringLiteral("05"));

    // Nothing at all becomes one frame.
    type(DurationFields::Seconds, QStringLiteral("0"));
    // With the seconds at 0 the five frames from before still make 200 ms. Only clearing them too
    // brings the sum to zero, which is then raised to one frame.
    type(DurationFields::Frames, QStringLiteral("0"));
    EXPECT_EQ(photo->duration(), 40);
    EXPECT_EQ(fields().field(DurationFields::Frames)->text(), QStringLiteral("01"));

    // Done applies what is typed on the Photo page, not on the Motion page.
    fields().setTimeValue(3000);
    // setTimeValue ends no edit, so up to this click the photo still has its 40 ms.
    click(window.doneButton(0));
    EXPECT_EQ(photo->duration(), 3000);
}

TEST_F(PhotoDuration, DoneOnTheMotionPageLeavesTheLength)
{
    const auto photo = place(ClipType::Image, 5000);
    MedieEditWndCtrl& window = open(photo);
    // Put into the fields without ending an edit, so it stays pending while the page changes.
    // Neither the change of page nor Done on the Motion page may write it to the photo.
    fields().setTimeValue(2000);
    click(window.btnMotion());
    click(window.doneButton(1));
    EXPECT_EQ(photo->duration(), 5000);
}

TEST_F(PhotoDuration, ApplyToAllReachesTheMainTracksPhotosOnly)
{
    const auto first = place(ClipType::Image, 5000);
    const auto video = place(ClipType::Video, 4000, 5000);
    const auto second = place(ClipType::Image, 2000, 9000);
    const auto overlay = place(ClipType::PIPImage, 3000);
    // The window is opened on the second photo, so a new length on the first can only come from
    // the box.
    MedieEditWndCtrl& window = open(second);
    window.applyToAllBox()->setChecked(true);
    type(DurationFields::Seconds, QStringLiteral("7"));
    EXPECT_EQ(first->duration(), 7000);
    EXPECT_EQ(second->duration(), 7000);
    EXPECT_EQ(video->duration(), 4000);
    EXPECT_EQ(overlay->duration(), 3000);
    // The box has to be still checked here, or the Reset below would prove nothing about ignoring
    // it.
    EXPECT_TRUE(window.applyToAllBox()->isChecked());

    // Reset gives this photo alone 5 s, whatever the box says.
    second->setFocus(true);
    // Gives Reset something besides the length to undo. The cast relies on a placed image being a
    // VideoClip.
    static_cast<VideoClip&>(*second).setRotation(90);
    click(window.resetButton(0));
    EXPECT_EQ(second->duration(), MedieEditWndCtrl::kPhotoResetLength);
    EXPECT_EQ(first->duration(), 7000);
    EXPECT_EQ(static_cast<VideoClip&>(*second).getRotation(), 0);
    EXPECT_EQ(fields().field(DurationFields::Seconds)->text(), QStringLiteral("05"));
}
