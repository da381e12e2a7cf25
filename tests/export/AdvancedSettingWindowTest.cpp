// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/AdvancedSettingWndController.h"

#include "ShareWindowFixture.h"
#include "ShippedProfiles.h"
#include "export/AdvancedSettingDelegate.h"
#include "export/ExportKeys.h"
#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "toolkit/MyCustomButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using exporttest::ShareWindowFixture;

namespace {

// The text of the pop-up item that opens an entry field; the tests look for it and pick it by this
// text.
const QString kCustom = QStringLiteral("Custom");

// Stands in for the export window: records what the advanced window hands over and estimates
// video plus audio bit rate over a hundred.
class Delegate : public AdvancedSettingDelegate {
public:
    // Ends the window as its owner has to: the custom values are saved first, then done() hides
    // the window with the code. The codes add up over a test, 1 for OK and 0 for Cancel.
    void quitAdvancedSetting(int code) override
    {
        quits.append(code);
        window->saveCustomParameter();
        window->done(code);
    }
    void showAdvancedSetting() override {}
    void updateFormatPageValue(const QVariantMap& values) override { updates.append(values); }
    // The map turns into a valid QVariant even when the row has no default lists and it is empty.
    QVariant outputBoxDefaultsParamertes() const override { return listDefaults; }
    // The answer comes as a call back into the window, so the window pointer must be set before
    // the window can ask.
    void currentUserDefaultSetting() override { window->setDefaultParameter(defaults); }
    double estimatedSize(const QString& videoCodec, const QString& resolution, const QString& frameRate,
                         const QString& bitrate, const QString& audioCodec, const QString& channel,
                         const QString& sampleRate, const QString& audioBitrate) const override
    {
        // The tests read this by position: 1 is the size, 3 the video bit rate and 7 the audio bit
        // rate.
        estimated = {videoCodec, resolution, frameRate, bitrate, audioCodec, channel, sampleRate, audioBitrate};
        // Only the number before the first space counts: "8000 kbps" and "128 kbps" give 8128 /
        // 100 = 81.28. A word such as "Automatic" would count as 0, so the window has to pass real
        // rates.
        return (bitrate.section(' ', 0, 0).toDouble() + audioBitrate.section(' ', 0, 0).toDouble()) / 100;
    }

    AdvancedSettingWndController* window = nullptr;
    QList<int> quits;
    QList<QVariantMap> updates;
    QVariantMap listDefaults;
    QVariantMap defaults;
    // Mutable because the estimate is a const call that still has to record what it was asked.
    mutable QStringList estimated;
};

QStringList itemsOf(const QComboBox* popUp)
{
    QStringList items;
    for (int index = 0; index < popUp->count(); ++index)
        items.append(popUp->itemText(index));
    return items;
}

class AdvancedSetting : public ShareWindowFixture {
protected:
    void TearDown() override
    {
        // The window goes before the base fixture takes down what was set up for it.
        _window.reset();
        ShareWindowFixture::TearDown();
    }

    // Opens the window as the export window does for `row` of a page's profile list.
    AdvancedSettingWndController& open(const QString& listKey, int row)
    {
        // Any list other than "ListData" is opened as the devices page's.
        return openRow(listKey == "ListData", exporttest::rowsOf(listKey).at(row).toMap(), row);
    }

    AdvancedSettingWndController& openRow(bool formats, const QVariantMap& row, int index)
    {
        // The window is made once and then reused, so a second call in a test reopens it with
        // whatever it remembers, as the export window does. The two are joined before anything is
        // handed over.
        if (!_window) {
            _window = std::make_unique<AdvancedSettingWndController>();
            _window->setDelegate(&delegate);
            delegate.window = _window.get();
        }
        const QVariantMap defaults = row.value("DefaultParameter").toMap();
        // The delegate gets the row's lists and defaults before the window is filled, so that a
        // question from the window during the filling is answered for the new row.
        delegate.listDefaults = row.value("ListParameterDefault").toMap();
        delegate.defaults = defaults;
        _window->setExportForiPodiPhone(!formats);
        _window->setExportForApple(formats);
        _window->setDefaultParameter(defaults);
        _window->setOutputBoxListAryValue(row.value("ListParameter").toMap());
        _window->setOutPutBoxValue(defaults);
        // The row's index goes under the key of its own page, for instance "MainListChoose" with 0
        // for the first formats row.
        _window->setExportParameter({{formats ? "MainListChoose" : "IPhoneListChoose", index}});
        // Comes after the page kind, lists, values and row index are in, as the last step before
        // the window is shown.
        _window->exportParameterSpecialShow();
        _window->move(0, 0);
        _window->show();
        _window->activateWindow();
        // Typing and the end of editing depend on focus, so the window must be active first. This
        // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(_window.get()));
        return *_window;
    }

    QComboBox* popUp(const QString& key) const { return _window->popUp(key); }
    QString shown(const QString& key) const { return popUp(key)->currentText(); }

    // Picks `title` from the pop-up of `key` with the mouse and Return.
    void choose(const QString& key, const QString& title)
    {
        QComboBox* box = popUp(key);
        const int index = box->findText(title);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_GE(index, 0) << qPrintable(title);
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* list = box->view();
        // The opened list has a window of its own, which must be on screen before it can take the
        // key.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        // Moving to the row alone picks nothing; the Return that follows accepts it, as a user's
        // choice would.
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        // The list may close a little later than the key. Going on too early would send the next
        // click to a list that is still open.
        ASSERT_TRUE(testsupport::waitUntil([&] { return !list->window()->isVisible(); }));
    }

    // Clicks into `field`, selects its text and types `text`.
    static void type(QLineEdit* field, const QString& text)
    {
        // Selecting all makes the first key replace the old text. The keys arrive one at a time,
        // so the window checks each stage of the text, and editing is not ended here: a test does
        // that with Tab, Return or a click.
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    // Declared before the window, so it is destroyed after it and the window's delegate pointer
    // stays good to the end.
    Delegate delegate;
    std::unique_ptr<AdvancedSettingWndController> _window;
};

// The four settings with an entry field end their lists with "Custom" for a formats row. The audio
// codec has no such field and no such item.
TEST_F(AdvancedSetting, FillsFromTheRowWithCustomItemsOnTheFormatsPageOnly)
{
    AdvancedSettingWndController& window = open("ListData", 3);
    EXPECT_EQ(window.windowTitle(), "Config");
    EXPECT_EQ(window.width(), 400);
    EXPECT_EQ(shown(VideoEncodeKey), "Xvid");
    for (const QString& key : {VideoResolutionKey, VideoFrameRateKey, VideoBitRateKey, AudioBitRateKey})
        EXPECT_EQ(itemsOf(popUp(key)).last(), kCustom) << qPrintable(key);
    EXPECT_EQ(itemsOf(popUp(AudioEncodeKey)).indexOf(kCustom), -1);
    // The expected text is worked out from the rates the window last passed on, so it checks the
    // label's form, one decimal and "MB", without fixing the row's own rates.
    EXPECT_EQ(window.estimatedSizeLabel()->text(), QString("Estimated Size: %1 MB")
                                                       .arg((delegate.estimated[3].section(' ', 0, 0).toDouble()
                                                             + delegate.estimated[7].section(' ', 0, 0).toDouble())
                                                                / 100,
                                                            0, 'f', 1));

    // The same window is filled again, so this also checks that the items added for the formats
    // page are gone.
    open("EquipmentData", 0);
    for (const QString& key : {VideoResolutionKey, VideoFrameRateKey, VideoBitRateKey, AudioBitRateKey})
        EXPECT_EQ(itemsOf(popUp(key)).indexOf(kCustom), -1) << qPrintable(key);
}

TEST_F(AdvancedSetting, IntermediateCodecsTakeNoBitRate)
{
    // The maps taken out of a row are copies, so each changed one has to be put back for the
    // change to count.
    QVariantMap row = exporttest::rowsOf("ListData").at(3).toMap();
    QVariantMap lists = row.value("ListParameter").toMap();
    lists.insert(VideoEncodeKey, QStringList{"Apple Intermediate Codec", "Apple ProRes 422"});
    row.insert("ListParameter", lists);
    QVariantMap defaults = row.value("DefaultParameter").toMap();
    defaults.insert(VideoEncodeKey, "Apple Intermediate Codec");
    row.insert("DefaultParameter", defaults);
    openRow(true, row, 3);

    // The pop-ups show one word for the rate, while the estimate below still gets numbers that
    // stand for the codec.
    EXPECT_EQ(itemsOf(popUp(VideoBitRateKey)), QStringList{"Automatic"});
    EXPECT_EQ(itemsOf(popUp(AudioBitRateKey)), QStringList{"Automatic"});
    EXPECT_EQ(itemsOf(popUp(VideoFrameRateKey)).indexOf(kCustom), -1);
    EXPECT_EQ(itemsOf(popUp(VideoResolutionKey)).last(), kCustom);
    EXPECT_EQ(delegate.estimated[3], "5188 kbps");
    EXPECT_EQ(delegate.estimated[7], "1411 kbps");
    choose(VideoEncodeKey, "Apple ProRes 422");
    EXPECT_EQ(delegate.estimated[3], "13600 kbps");
    EXPECT_EQ(delegate.updates.last().value(VideoBitRateKey), "Automatic");
    // 13600 and the audio's 1411 make 15011, over a hundred 150.11, which is shown as 150.1.
    EXPECT_EQ(_window->estimatedSizeLabel()->text(), "Estimated Size: 150.1 MB");
}

// Choosing the size sets off the row's rule, which rebuilds the other lists. The results must show
// in the pop-ups, in the values pushed to the page and in the estimate.
TEST_F(AdvancedSetting, FormatsRowZeroGoesUpToHighDefinitionAndBack)
{
    open("ListData", 0);
    choose(VideoResolutionKey, "1920*1080");
    EXPECT_EQ(itemsOf(popUp(VideoEncodeKey)), QStringList{"High Definition H.264"});
    EXPECT_EQ(shown(VideoBitRateKey), "8000 kbps");
    // The rule's list has no custom item of its own, so it has to be added again after the
    // rebuilding.
    EXPECT_EQ(itemsOf(popUp(VideoBitRateKey)).last(), kCustom);
    EXPECT_EQ(itemsOf(popUp(AudioChannelKey)), (QStringList{"Stereo", "5.1 Surround Sound"}));
    EXPECT_EQ(delegate.updates.last().value(VideoEncodeKey), "High Definition H.264");
    // 8000 and 128 kbps make 81.28, shown as 81.3: the audio rate is listed in high definition too
    // and is kept.
    EXPECT_EQ(_window->estimatedSizeLabel()->text(), "Estimated Size: 81.3 MB");

    choose(VideoResolutionKey, "640*480");
    EXPECT_EQ(shown(VideoEncodeKey), "H.264");
    EXPECT_EQ(shown(VideoBitRateKey), "4000 kbps");
    EXPECT_EQ(itemsOf(popUp(AudioChannelKey)), QStringList{"Stereo"});
    EXPECT_EQ(delegate.updates.last().value(VideoResolutionKey), "640*480");
    // 4000 and 128 kbps make 41.28, shown as 41.3.
    EXPECT_EQ(_window->estimatedSizeLabel()->text(), "Estimated Size: 41.3 MB");
}

TEST_F(AdvancedSetting, DevicesRowTwoTakesOneFrameRateBySize)
{
    open("EquipmentData", 2);
    // Right after opening there is one frame rate already, before a size has been picked by hand.
    EXPECT_EQ(itemsOf(popUp(VideoFrameRateKey)), QStringList{"24 fps"});
    choose(VideoResolutionKey, "960*540");
    EXPECT_EQ(itemsOf(popUp(VideoFrameRateKey)), QStringList{"30 fps"});
    EXPECT_EQ(delegate.updates.last().value(VideoFrameRateKey), "30 fps");
}

TEST_F(AdvancedSetting, FormatsRowTenOffersNeitherItsLargestSizeNorACustomOne)
{
    open("ListData", 10);
    // The missing "Custom" is particular to the size here; the frame rate of the same row still
    // offers it.
    EXPECT_EQ(itemsOf(popUp(VideoResolutionKey)), (QStringList{"128*96", "176*144", "352*288"}));
    EXPECT_EQ(shown(VideoResolutionKey), "176*144");
    EXPECT_EQ(itemsOf(popUp(VideoFrameRateKey)).last(), kCustom);
}

TEST_F(AdvancedSetting, ACustomFrameRateOpensWideAndIsCheckedAsTyped)
{
    AdvancedSettingWndController& window = open("ListData", 0);
    choose(VideoFrameRateKey, kCustom);
    QLineEdit* field = window.frameRateField();
    EXPECT_TRUE(field->isVisible());
    // The entry starts from the value that was selected, without its unit.
    EXPECT_EQ(field->text(), "29.97");
    EXPECT_EQ(window.width(), 460);
    // False means that the frame rate comes from the entry and not from the list.
    EXPECT_FALSE(window.bFrameRate());

    // The digits 2 and 9 pass and the dot is refused, upon which the field goes back to its last
    // good value, not to "29".
    type(field, "29.");
    EXPECT_EQ(field->text(), "29.97");  // refused at "."
    type(field, "5");
    // The 5 alone is a fair start, so only the second digit brings the value over the limit.
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_EQ(field->text(), "29.97");  // 51 is above 50
    // 0 may stand while typing goes on, since only the end of editing checks for too small a
    // value; Tab brings that about.
    type(field, "0");
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(field->text(), "29.97");  // restored at the end of editing
    EXPECT_TRUE(window.hasParameterError());

    type(field, "25");
    QTest::keyClick(field, Qt::Key_Return);
    // A single entry in the list shows that the refused values before this one did not close the
    // window.
    EXPECT_EQ(delegate.quits, QList<int>{1});
    // The unit is added again to what was typed, so the page gets text in the form of a listed
    // value.
    EXPECT_EQ(window.getSetting().value(VideoFrameRateKey), "25 fps");
}

TEST_F(AdvancedSetting, BitRatesAreCheckedAsTypedAndWhenEditingEnds)
{
    AdvancedSettingWndController& window = open("ListData", 0);
    choose(VideoBitRateKey, kCustom);
    QLineEdit* field = window.videoBitRateField();
    EXPECT_EQ(field->text(), "4000");
    type(field, "12x");
    EXPECT_EQ(field->text(), "4000");
    // 12800 still passes; the last digit takes the rate over the limit and the field falls back.
    type(field, "128001");
    EXPECT_EQ(field->text(), "4000");
    // 63 is a possible start of a longer number, so it passes while being typed and is turned down
    // only when OK ends the editing.
    type(field, "63");
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    EXPECT_EQ(field->text(), "4000");  // OK waits until the value passes
    EXPECT_TRUE(delegate.quits.isEmpty());
    EXPECT_TRUE(window.isVisible());
    // The unit may be typed along with the number, unlike the stray letter above, and is not
    // doubled in the setting.
    type(field, "3000 kbps");
    QTest::mouseClick(window.okButton(), Qt::LeftButton);
    EXPECT_EQ(delegate.quits, QList<int>{1});
    EXPECT_EQ(window.getSetting().value(VideoBitRateKey), "3000 kbps");
}

TEST_F(AdvancedSetting, ACustomSizeMustBeAMultipleOfFour)
{
    AdvancedSettingWndController& window = open("ListData", 3);
    choose(VideoResolutionKey, kCustom);
    EXPECT_TRUE(window.resolutionGroup()->isVisible());
    EXPECT_EQ(window.widthField()->text(), "640");
    EXPECT_EQ(window.heightField()->text(), "480");
    // 642 leaves 2 when divided by four. It is below the upper limit, so it stands until Tab ends
    // the editing and then gives way to the 640 from before.
    type(window.widthField(), "642");
    QTest::keyClick(window.widthField(), Qt::Key_Tab);
    EXPECT_EQ(window.widthField()->text(), "640");
    // 2004 divides by four, so only the upper limit can refuse it, and that happens without
    // leaving the field.
    type(window.widthField(), "2004");
    EXPECT_EQ(window.widthField()->text(), "640");  // above 2000 while typing
    type(window.widthField(), "800");
    QTest::keyClick(window.widthField(), Qt::Key_Tab);
    // The height was not touched and still counts with the value it was opened with.
    EXPECT_EQ(window.getSetting().value(VideoResolutionKey), "800*480");
    EXPECT_EQ(window.estimatedSizeLabel()->text().isEmpty(), false);
    EXPECT_EQ(delegate.estimated[1], "800*480");
}

TEST_F(AdvancedSetting, AListedValueHidesTheEntryAndRemembersIt)
{
    AdvancedSettingWndController& window = open("ListData", 0);
    choose(VideoFrameRateKey, kCustom);
    // Tab is needed to end the editing, so that 20 is an accepted value by the time the entry is
    // hidden.
    type(window.frameRateField(), "20");
    QTest::keyClick(window.frameRateField(), Qt::Key_Tab);
    choose(VideoFrameRateKey, "25 fps");
    EXPECT_FALSE(window.frameRateField()->isVisible());
    EXPECT_EQ(window.width(), 400);
    EXPECT_TRUE(window.bFrameRate());
    EXPECT_FALSE(window.isCustomInUse());

    // The entry opens with the 20 typed before, not with the 25 that was selected in between.
    choose(VideoFrameRateKey, kCustom);
    EXPECT_EQ(window.frameRateField()->text(), "20");
}

TEST_F(AdvancedSetting, DefaultRestoresTheRowsValuesAndLists)
{
    AdvancedSettingWndController& window = open("ListData", 0);
    // This brings in the high definition lists, so that the button has lists to put back and not
    // only values.
    choose(VideoResolutionKey, "1920*1080");
    choose(AudioSampleRateKey, "48000 Hz");
    // An open entry makes the window wide, which the button must undo as well.
    choose(AudioBitRateKey, kCustom);
    ASSERT_EQ(window.width(), 460);
    QTest::mouseClick(window.defaultButton(), Qt::LeftButton);
    // The whole map is compared, so a setting left out of the restoring would show even if it was
    // not changed above.
    EXPECT_EQ(window.getSetting(), delegate.defaults);
    EXPECT_EQ(itemsOf(popUp(VideoEncodeKey)), (QStringList{"H.264", "Xvid"}));
    EXPECT_EQ(window.width(), 400);
    EXPECT_FALSE(window.audioBitRateField()->isVisible());
    EXPECT_EQ(delegate.updates.last(), delegate.defaults);
}

TEST_F(AdvancedSetting, EscapeAndTheCloseBoxCancelReturnAccepts)
{
    AdvancedSettingWndController& window = open("ListData", 3);
    // Each way of closing reports through the delegate, and the window is opened again after it.
    // The list of codes grows by one each time, so a close reported twice would show.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(delegate.quits, QList<int>{0});
    open("ListData", 3);
    window.close();
    EXPECT_EQ(delegate.quits, (QList<int>{0, 0}));
    open("ListData", 3);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(delegate.quits, (QList<int>{0, 0, 1}));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(AdvancedSetting, SpanishCaptionsAreTwiceAsTall)
{
    open("ListData", 3);
    const int height = _window->caption(VideoFrameRateKey)->height();
    // The window is destroyed before the language changes, so that the next one is built from
    // scratch in Spanish.
    _window.reset();
    platform::UserDefaults::standardUserDefaults().setObject(QStringList{"es"}, "AppleLanguages");
    open("ListData", 3);
    for (const QString& key : {VideoFrameRateKey, VideoBitRateKey, AudioSampleRateKey, AudioBitRateKey})
        EXPECT_EQ(_window->caption(key)->height(), 2 * height) << qPrintable(key);
    // The codec's caption keeps its height, so the doubling is for the four long captions and not
    // for the whole window.
    EXPECT_EQ(_window->caption(VideoEncodeKey)->height(), height);
}

// Through the export window: the page's "Config" button, the modal run, and the page.
class AdvancedSettingHandOff : public ShareWindowFixture {
protected:
    void SetUp() override
    {
        ShareWindowFixture::SetUp();
        // The real settings window is used here, made by the export window when it needs one.
        ExportWndController::setAdvancedSettingMaker([] { return std::make_unique<AdvancedSettingWndController>(); });
    }

    void TearDown() override
    {
        _share.reset();
        ExportWndController::setAdvancedSettingMaker(nullptr);
        ShareWindowFixture::TearDown();
    }

    AdvancedSettingWndController* advanced() const
    {
        // Null until the export window has made its settings window, or if that is of another
        // type.
        return dynamic_cast<AdvancedSettingWndController*>(_share->advancedSettingWndCtl());
    }

    ExportWndController& share()
    {
        _share = std::make_unique<ExportWndController>();
        _share->move(0, 0);
        _share->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(_share.get()));
        return *_share;
    }

    // Clicks the page's "Config" button and runs `inside` in the modal window.
    void config(FormatPageViewController* page, const std::function<void(AdvancedSettingWndController&)>& inside)
    {
        bool ran = false;
        // Queued before the click, because the click does not return while the modal window runs.
        // The timer fires inside that window's own event loop, where the steps can work on it.
        QTimer::singleShot(0, [&] {
            AdvancedSettingWndController* window = advanced();
            // An ASSERT leaves only this lambda, so "ran" stays false and the check after the
            // click reports it to the test.
            ASSERT_TRUE(window);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            inside(*window);
            ran = true;
            // Steps that leave the window open would keep the modal run, and with it the click,
            // from ever ending.
            if (window->isVisible())
                window->reject();
        });
        QTest::mouseClick(page->configButton(), Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    static void pick(QComboBox* box, const QString& title)
    {
        const int index = box->findText(title);
        ASSERT_GE(index, 0) << qPrintable(title);
        QTest::mouseClick(box, Qt::LeftButton);
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        list->setCurrentIndex(list->model()->index(index, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !list->window()->isVisible(); }));
    }

    std::unique_ptr<ExportWndController> _share;
};

TEST_F(AdvancedSettingHandOff, CancelKeepsWhatThePageAlreadyTook)
{
    ExportWndController& window = share();
    FormatPageViewController* page = window.formatPage();
    const QString sampleRate = page->currentParameter().value(AudioSampleRateKey).toString();
    QString other;
    config(page, [&](AdvancedSettingWndController& advanced) {
        QComboBox* box = advanced.popUp(AudioSampleRateKey);
        EXPECT_EQ(box->currentText(), sampleRate);
        // The second item if the first is selected, otherwise the first, so the pick is a change
        // whatever the row's default is.
        other = box->itemText(box->currentIndex() == 0 ? 1 : 0);
        pick(box, other);
        // The page has the new value while the window is still open. Cancel therefore has nothing
        // to hold back, and the check after the run expects the value to stay.
        EXPECT_EQ(page->currentParameter().value(AudioSampleRateKey), other);
        QTest::keyClick(&advanced, Qt::Key_Escape);
    });
    EXPECT_FALSE(advanced()->isVisible());
    EXPECT_EQ(page->currentParameter().value(AudioSampleRateKey), other);
}

TEST_F(AdvancedSettingHandOff, ACustomFrameRateReachesThePageAndIsOfferedAgain)
{
    ExportWndController& window = share();
    FormatPageViewController* page = window.formatPage();
    config(page, [&](AdvancedSettingWndController& advanced) {
        pick(advanced.popUp(VideoFrameRateKey), kCustom);
        QLineEdit* field = advanced.frameRateField();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, "25");
        // Return in the field accepts the whole window, which ends the modal run without the
        // reject in config().
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(page->currentParameter().value(VideoFrameRateKey), "25 fps");

    config(page, [&](AdvancedSettingWndController& advanced) {
        // The page holds "25 fps" now, yet the pop-up must select "Custom" and the entry must
        // carry the number.
        EXPECT_EQ(advanced.popUp(VideoFrameRateKey)->currentText(), kCustom);
        EXPECT_EQ(advanced.frameRateField()->text(), "25");
        EXPECT_EQ(advanced.width(), 460);
        QTest::mouseClick(advanced.cancelButton(), Qt::LeftButton);
    });

    window.showDevicesPage();
    // The same settings window now serves the other page, so its entry, its extra width and its
    // custom item all have to go.
    config(window.devicesPage(), [&](AdvancedSettingWndController& advanced) {
        EXPECT_FALSE(advanced.frameRateField()->isVisible());
        EXPECT_EQ(advanced.width(), 400);
        EXPECT_EQ(advanced.popUp(VideoFrameRateKey)->findText(kCustom), -1);
    });
    // Still false although no entry is shown, so this answer alone does not tell whether the page
    // on show uses a custom value.
    EXPECT_FALSE(advanced()->bFrameRate());
}

TEST_F(AdvancedSettingHandOff, TheQuitNotificationEndsTheRun)
{
    ExportWndController& window = share();
    config(window.formatPage(), [&](AdvancedSettingWndController& advanced) {
        // Posted without a button or key, as another part of the program could. The window must be
        // hidden by the time the post returns, and config() then has nothing left to reject.
        notice::ExportQuitAdvancedSetting.post({}, {0});
        EXPECT_FALSE(advanced.isVisible());
    });
}

}  // namespace
