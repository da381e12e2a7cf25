// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/AdvancedSettingWindow.h"

#include "ShareWindowFixture.h"
#include "ShippedProfiles.h"
#include "export/ExportKeys.h"
#include "export/ExportPage.h"
#include "export/ExportWndController.h"
#include "export/FormatPageViewController.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "platform/NotificationCenter.h"
#include "toolkit/MyCustomButton.h"

#include <QTest>

#include <memory>

using exporttest::ShareWindowFixture;

namespace {

// The advanced settings window as the export window sees it: records what it is given and,
// when run, ends itself as its OK or Cancel would, through the quit notification.
class FakeAdvanced : public AdvancedSettingWindow {
public:
    void setDelegate(AdvancedSettingDelegate* value) override { delegate = value; }
    void setExportForApple(bool value) override { forApple = value; }
    void setExportForiPodiPhone(bool value) override { forDevices = value; }
    bool exportForApple() const override { return forApple; }
    // True says that the setting's value is one of the listed ones. Only the frame rate can be
    // switched to unlisted, which is enough to drive the custom path.
    bool bResolution() const override { return true; }
    bool bFrameRate() const override { return frameRateListed; }
    bool bVBitRate() const override { return true; }
    bool bABitRate() const override { return true; }
    // Each call adds its key, so the list shows which settings were switched to custom and in what
    // order.
    void customVideoResolution() override { customs.append(VideoResolutionKey); }
    void customVideoFrameRate() override { customs.append(VideoFrameRateKey); }
    void customVideoBitRate() override { customs.append(VideoBitRateKey); }
    void customAudioBitRate() override { customs.append(AudioBitRateKey); }
    void setDefaultParameter(const QVariantMap& value) override { defaults = value; }
    void setOutputBoxListAryValue(const QVariantMap& value) override { lists = value; }
    void setOutPutBoxValue(const QVariantMap& value) override { values = value; }
    void setExportParameter(const QVariantMap& value) override { choice = value; }
    void exportParameterSpecialShow() override { ++specialShows; }
    // The notification goes out in the middle of the run. Whoever handles it is expected to call
    // stopModal, and the code stored by then is what the run returns.
    int runModal() override
    {
        ++runs;
        notice::ExportQuitAdvancedSetting.post({}, {answer});
        return code;
    }
    void stopModal(int value) override { code = value; }
    void orderOut() override { ++orderOuts; }
    void saveCustomParameter() override { ++saves; }
    QVariantMap getSetting() const override { return setting; }

    AdvancedSettingDelegate* delegate = nullptr;
    bool forApple = false;
    bool forDevices = false;
    bool frameRateListed = true;
    QStringList customs;
    // An empty setting stands for a window that has nothing to give back, which the first OK of a
    // test relies on.
    QVariantMap defaults, lists, values, choice, setting;
    int specialShows = 0, runs = 0, orderOuts = 0, saves = 0;
    // What the quit notification carries: 1 as OK does, 0 as Cancel does.
    int answer = 1;
    // Stays -1 until stopModal is called, so a run that nobody ended can be told from OK and
    // Cancel.
    int code = -1;
};

class AdvancedHandOff : public ShareWindowFixture {
protected:
    void SetUp() override
    {
        ShareWindowFixture::SetUp();
        // The maker is in place before the export window exists, so whenever that window asks for
        // its settings window it gets the fake and not the real one.
        ExportWndController::setAdvancedSettingMaker([this] {
            auto window = std::make_unique<FakeAdvanced>();
            // Only a plain pointer is kept, as the maker's caller takes ownership. It is null
            // until the settings are first asked for, hence the checks of it in the tests.
            advanced = window.get();
            return window;
        });
        window = std::make_unique<ExportWndController>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The export window goes first, while the maker and the base fixture are still there. The
        // maker is then cleared because its lambda holds this fixture, which ends with the test.
        window.reset();
        ExportWndController::setAdvancedSettingMaker(nullptr);
        ShareWindowFixture::TearDown();
    }

    // A set of the eight values unlike any profile's.
    static QVariantMap ownValues()
    {
        // It starts from a full set of defaults and changes two values, so it can be compared as a
        // whole map with what a page holds.
        QVariantMap values = exporttest::rowsOf("ListData").at(0).toMap().value("DefaultParameter").toMap();
        values.insert(VideoResolutionKey, "640*360");
        values.insert(VideoFrameRateKey, "25 fps");
        return values;
    }

    FakeAdvanced* advanced = nullptr;
    std::unique_ptr<ExportWndController> window;
};

// A page of a later folder, standing in for the YouTube page.
class WebPage : public ExportPage {
public:
    QWidget* pageView() override { return &view; }
    bool isCanStartExport() const override { return true; }
    bool isAuthorized() const override { return true; }
    QWidget view;
};

}  // namespace

// One click on the button must hand over the delegate, page kind, values, lists, defaults and row
// choice, run the window once, then save and put it away. The later clicks check which answer is
// taken back.
TEST_F(AdvancedHandOff, ConfigShowsThePageInTheSettingsAndTakesWhatTheyGiveBack)
{
    FormatPageViewController* page = window->formatPage();
    const QVariantMap row = exporttest::rowsOf("ListData").at(0).toMap();
    QTest::mouseClick(page->configButton(), Qt::LeftButton);
    ASSERT_TRUE(advanced);
    // The export window itself is the delegate, not the page whose button was clicked.
    EXPECT_EQ(advanced->delegate, window.get());
    EXPECT_TRUE(advanced->forApple);
    EXPECT_FALSE(advanced->forDevices);
    EXPECT_EQ(advanced->values, page->currentParameter());
    EXPECT_EQ(advanced->lists, row.value("ListParameter").toMap());
    EXPECT_EQ(advanced->defaults, row.value("DefaultParameter").toMap());
    EXPECT_EQ(advanced->choice, page->exportParameter());
    EXPECT_EQ(advanced->specialShows, 1);
    EXPECT_EQ(advanced->runs, 1);
    EXPECT_EQ(advanced->saves, 1);
    EXPECT_EQ(advanced->orderOuts, 1);
    EXPECT_TRUE(advanced->customs.isEmpty());
    // "OK" gave nothing new yet: the page keeps its values.
    EXPECT_EQ(page->currentParameter(), row.value("DefaultParameter").toMap());

    // Now OK has a full map to give, and the page must take all of it.
    advanced->setting = ownValues();
    QTest::mouseClick(page->configButton(), Qt::LeftButton);
    EXPECT_EQ(page->currentParameter(), ownValues());
    EXPECT_EQ(advanced->runs, 2);  // the same window again

    advanced->answer = 0;  // Cancel
    // The fake offers values unlike the page's, so taking them in spite of Cancel would show.
    advanced->setting = row.value("DefaultParameter").toMap();
    QTest::mouseClick(page->configButton(), Qt::LeftButton);
    EXPECT_EQ(page->currentParameter(), ownValues());
}

// An unlisted value reaches the settings as the word "Custom" on the formats page, while the
// devices page hands over its real value and asks for no custom entry.
TEST_F(AdvancedHandOff, UnlistedValuesShowAsCustomOnTheFormatsPageOnly)
{
    FormatPageViewController* page = window->formatPage();
    // This first run is there to get the fake made; its frame rate can only be marked unlisted
    // afterwards.
    QTest::mouseClick(page->configButton(), Qt::LeftButton);
    ASSERT_TRUE(advanced);
    advanced->frameRateListed = false;
    QTest::mouseClick(page->configButton(), Qt::LeftButton);
    EXPECT_EQ(advanced->customs, QStringList{VideoFrameRateKey});
    EXPECT_EQ(advanced->values.value(VideoFrameRateKey).toString(), QStringLiteral("Custom"));
    // Only the unlisted setting is replaced by the word; the others pass through as the page has
    // them.
    EXPECT_EQ(advanced->values.value(VideoResolutionKey), page->currentParameter().value(VideoResolutionKey));

    // The frame rate is still marked unlisted here, so an empty list after the next run is due to
    // the page and not to the flag.
    advanced->customs.clear();
    window->showDevicesPage();
    QTest::mouseClick(window->devicesPage()->configButton(), Qt::LeftButton);
    EXPECT_FALSE(advanced->forApple);
    EXPECT_TRUE(advanced->forDevices);
    EXPECT_TRUE(advanced->customs.isEmpty());
    EXPECT_EQ(advanced->values, window->devicesPage()->currentParameter());
}

TEST_F(AdvancedHandOff, TheSettingsReachTheShownPage)
{
    window->showDevicesPage();
    window->showAdvancedSetting();
    ASSERT_TRUE(advanced);
    // Emptied so that the next call has to fill it again; otherwise the defaults left from the
    // opening would satisfy the check.
    advanced->defaults.clear();
    window->currentUserDefaultSetting();
    EXPECT_EQ(advanced->defaults, window->devicesPage()->defaultParameter());

    // The values go to the page on show alone. The formats page is checked too, as a write to both
    // would pass the first check.
    window->updateFormatPageValue(ownValues());
    EXPECT_EQ(window->devicesPage()->currentParameter(), ownValues());
    EXPECT_NE(window->formatPage()->currentParameter(), ownValues());
    // An empty map means nothing to take over and must not wipe the page's values.
    window->updateFormatPageValue({});
    EXPECT_EQ(window->devicesPage()->currentParameter(), ownValues());
    EXPECT_EQ(
        window->estimatedSize("H.264", "1280*720", "30 fps", "4000 kbps", "AAC", "Stereo", "44100 Hz", "128 kbps"),
        0.0);  // an empty project
}

TEST_F(AdvancedHandOff, DefaultListsOnlyForTheNamedProfiles)
{
    struct Case {
        bool devices;
        int row;
        bool lists;
    };
    // Devices rows 2, 5, 7 and 8 and formats rows 0 and 1 have default lists; the other four cases
    // check that a row outside these gets none.
    const Case cases[] = {{true, 2, true},  {true, 5, true},  {true, 7, true},  {true, 8, true},   {true, 0, false},
                          {true, 9, false}, {false, 0, true}, {false, 1, true}, {false, 3, false}, {false, 13, false}};
    for (const Case& test : cases) {
        FormatPageViewController* page = test.devices ? window->devicesPage() : window->formatPage();
        // The page is shown before its row is chosen, because the lists are asked of the window,
        // which answers for the page on show.
        test.devices ? window->showDevicesPage() : window->showFormatPage();
        if (test.row == 13)
            page->choosItem(1, true);  // a sub-row of row 13
        else
            page->choosItem(test.row, false);
        const QVariant lists = window->outputBoxDefaultsParamertes();
        const QVariantMap row = exporttest::rowsOf(test.devices ? "EquipmentData" : "ListData").at(test.row).toMap();
        // No lists is told by an invalid QVariant, not by an empty map.
        EXPECT_EQ(lists.isValid(), test.lists) << test.devices << " " << test.row;
        if (test.lists) {
            EXPECT_EQ(lists.toMap(), row.value("ListParameterDefault").toMap()) << test.row;
        }
    }

    WebPage youtube;
    window->setYoutubePage(&youtube);
    window->showYoutubePage();
    EXPECT_FALSE(window->outputBoxDefaultsParamertes().isValid());
    window->showAdvancedSetting();
    // The settings window may not have been made at all in this test, so a null pointer counts as
    // no runs.
    EXPECT_EQ(advanced ? advanced->runs : 0, 0);
}
