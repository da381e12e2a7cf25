// SPDX-License-Identifier: GPL-3.0-or-later
// The title inspector window over a real player surface and the built-in library: its line
// editors and overlays, the two pages of grids, Reset, closing as one undo step with its
// usage counts, and the title track around playback.

#include "CaptionEditFixture.h"
#include "CaptionFixtures.h"
#include "SavedProject.h"
#include "TitleClipFixture.h"

#include "engine/com/WideString.h"
#include "engine/interfaces/INLEResourceMgr.h"
#include "engine/interfaces/IVideoFrameSource.h"
#include "engine/render/StreamSource.h"
#include "library/ResourceListPreview.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/core/FileHelpers.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "pip_title/CaptionEditView.h"
#include "pip_title/CaptionEditorWindowController.h"
#include "pip_title/ColorWell.h"
#include "platform/Bundle.h"
#include "platform/UsageStatistics.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomTextView.h"
#include "toolkit/MyCustomButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTest>

using enginetest::inkOf;
using titletest::chooseItem;
using titletest::clickOverlay;
using titletest::line;

namespace {

// Every count given to the usage statistics, as "item key".
class RecordingStatistics : public platform::UsageStatistics {
public:
    // Both kinds of count go into one list, so a test sees them in the order they were made.
    void commIncreaseDataCollect(const QString& item, const QString& key) override { counts << item + ' ' + key; }
    void autoCreatedIncreaseDataCollect(const QString& item, const QString& key) override
    {
        counts << item + ' ' + key;
    }
    QStringList counts;
};

// The tile preview player, recording what it is asked.
class RecordingPreview : public ResourceListPreview {
public:
    void stop() override { calls << QStringLiteral("stop"); }
    void setSuperview(QWidget* view, const QRect& rect) override
    {
        // Remembered so that superview() answers as a real player would; a null view is recorded
        // as a detach, without a position.
        _view = view;
        calls << (view ? QStringLiteral("attach %1,%2").arg(rect.x()).arg(rect.y()) : QStringLiteral("detach"));
    }
    QWidget* superview() const override { return _view; }
    void setResource(const QVariantMap&) override { calls << QStringLiteral("resource"); }
    void play() override { calls << QStringLiteral("play"); }
    QStringList calls;

private:
    QWidget* _view = nullptr;
};

// The main clip is black, so this colour in a rendered picture can only come from the title.
const QColor kYellow(255, 255, 0);

class CaptionEditorWindowTest : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        render::StreamSource::attach();
        _stage = std::make_unique<titletest::PreviewStage>();
        // Both recorders are in place before a window opens, so nothing it counts or plays goes
        // unrecorded.
        platform::UsageStatistics::install(&_statistics);
        ResourceListPreview::setShared(&_preview);
        place(ClipType::Video, 3000);  // the main clip: a stand-in without a file, black
    }

    void TearDown() override
    {
        // The window goes first, while its surface, clip and recorders still exist. The pointer is
        // null if a test has already deleted the window, and deleting null does nothing.
        delete _window.data();
        ColorWell::closeSharedPanel();
        // The shared pointers refer to members of this fixture, so they are cleared before those
        // members are destroyed.
        ResourceListPreview::setShared(nullptr);
        platform::UsageStatistics::install(nullptr);
        _stage.reset();
        _clip.reset();
        LibraryFixture::TearDown();
    }

    // A yellow three-line title (or `lines`) on the title track.
    void placeTitle(std::vector<engine::CaptionTitleData> lines = {})
    {
        if (lines.empty())
            lines = {line(QStringLiteral("First line"), 36, 50, 20), line(QStringLiteral("Second"), 30, 30, 50),
                     line(QStringLiteral("Third"), 24, 70, 80)};
        // The lines are taken by value, so the default ones and a caller's own are recoloured
        // alike. This replaces any face the caller had set.
        for (engine::CaptionTitleData& title : lines)
            title.face = {1, 0x00FFFF, 0x00FFFF, {0, 255, 0}};
        _clip = placeTitleClip(enginetest::makeCaption(engine::CAPTION_TITLE, lines).get());
    }

    CaptionEditorWindowController& open()
    {
        _window = CaptionEditorWindowController::create(_clip, _stage->surface(), nullptr);
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT.
        EXPECT_TRUE(_window);
        _window->show();
        return *_window;
    }

    CaptionTilteClip& lineEditor(int index) { return *_window->lineEditors().at(index); }
    CaptionEditView& overlay(int index) { return *lineEditor(index).captionEditView(); }
    const CaptionControls& controls() { return _window->controls(); }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A click on the thumbnail of tile `index` of `grid`.
    static void clickTile(VEResourceBrowserView* grid, int index)
    {
        // The tile's frame is in the grid's own coordinates, while mouse events need a point of
        // the widget.
        const QPoint at = grid->widgetRect(grid->items().at(index)->resourceItemFrame()).center().toPoint();
        QTest::mousePress(grid, Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
    }

    // The timeline's picture at `time` at the preview's size.
    static QImage shown(int64_t time = 1000)
    {
        // Renders through the timeline's program, so the picture contains what the enabled tracks
        // give and none of the overlay widgets. The default time of 1000 lies within the main
        // clip's 3000.
        ComPtr<IMediaStream> stream;
        timeline().program()->GetVideoStream(stream.put());
        QImage picture;
        EXPECT_EQ(stream.as<IVideoFrameSource>()->GetPicture(time, g_PreviewVideoWidth, g_PreviewVideoHeight, &picture),
                  NLE_OK);
        return picture;
    }

    std::unique_ptr<titletest::PreviewStage> _stage;
    RecordingStatistics _statistics;
    RecordingPreview _preview;
    std::shared_ptr<TitleClip> _clip;
    QPointer<CaptionEditorWindowController> _window;
};

// What the main window does around playback while the title inspector is open: the title
// track on and the overlays hidden while playing, the reverse when paused.
class PlaybackHost {
public:
    explicit PlaybackHost(CaptionEditorWindowController* editor) : _editor(editor) {}
    void play()
    {
        // The title can be seen in two ways, rendered by its track or drawn by the overlays.
        // Switching both together keeps it from showing twice or not at all.
        CommonTimeline::defaultCommonTimeline().setTrackEnable(true, {TrackType::Title, 0});
        _editor->hidedCaptionClipsEditor(true);
    }
    void pause()
    {
        CommonTimeline::defaultCommonTimeline().setTrackEnable(false, {TrackType::Title, 0});
        _editor->hidedCaptionClipsEditor(false);
    }

private:
    CaptionEditorWindowController* _editor;
};

}  // namespace

TEST_F(CaptionEditorWindowTest, OpensWithALineEditorAndOverlayPerLineTheFirstSelected)
{
    placeTitle();
    open();
    EXPECT_EQ(_window->windowTitle(), QStringLiteral("Title Inspector"));
    // Stops the test here if the count is wrong, since the editors are fetched by index below.
    ASSERT_EQ(_window->lineEditors().size(), 3u);
    // The overlays are looked for in the player's surface, not in the inspector window.
    EXPECT_EQ(_stage->surface()->findChildren<CaptionEditView*>().size(), 3);
    EXPECT_EQ(_window->seletedCaptionTilteClip(), &lineEditor(0));
    EXPECT_FALSE(lineEditor(1).seleted());
    EXPECT_EQ(controls().text->toPlainText(), QStringLiteral("First line"));

    // The expected number comes from the library, so adding an animation to it does not break the
    // test. The check for more than 0 keeps the loop over the tiles from passing on an empty grid.
    const int animations = int(timeline().allResourcesByType(ResourceType::TextAnimation).size());
    ASSERT_GT(animations, 0);
    EXPECT_EQ(_window->shownPage()->findChild<VEResourceBrowserView*>(), _window->animationBrowserView());
    ASSERT_EQ(int(_window->animationBrowserView()->items().size()), animations);
    for (const auto& tile : _window->animationBrowserView()->items())
        EXPECT_EQ(tile->resourceTip(), QStringLiteral("Click to Apply"));
    EXPECT_EQ(_window->animationBrowserView()->resourceBrowserItemWidth(), 82);
    EXPECT_EQ(_window->animationBrowserView()->resourceItemRowMAXCount(), 2);

    // Clicking the third overlay must move the selection, deselect the first line and refill the
    // shared controls, all without touching the window itself.
    clickOverlay(overlay(2));
    EXPECT_EQ(_window->seletedCaptionTilteClip(), &lineEditor(2));
    EXPECT_FALSE(lineEditor(0).seleted());
    EXPECT_EQ(controls().text->toPlainText(), QStringLiteral("Third"));
}

TEST_F(CaptionEditorWindowTest, AnAnimationTileAppliesToTheSelectedLineOnly)
{
    placeTitle();
    open();
    clickOverlay(overlay(1));
    // Taken after the line is selected, so the tile is the only edit between the two states.
    const SavedProject before(timeline());
    clickTile(_window->animationBrowserView(), 0);
    EXPECT_FALSE(sameProject(before, SavedProject(timeline())));
    EXPECT_FALSE(_clip->motionResAtIndex(0));
    EXPECT_FALSE(_clip->motionResAtIndex(2));
    undoManager().endUndoGrouping();  // the window's group, to undo the tile alone
    undoManager().undo();
    // Opens a group again in place of the window's own, so that the one the window ends when it
    // closes is there.
    undoManager().beginUndoGrouping();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(CaptionEditorWindowTest, APresetStyleWithNoLineSelectedChangesNothingButIsCounted)
{
    placeTitle();
    open();
    // Opening selects the first line, so it has to be deselected by hand.
    lineEditor(0).setSeleted(false);
    ASSERT_EQ(_window->seletedCaptionTilteClip(), nullptr);
    const SavedProject before(timeline());
    click(_window->presetStyleButton());
    EXPECT_EQ(_window->shownPage()->findChild<VEResourceBrowserView*>(), _window->presetStyleBrowserView());
    ASSERT_FALSE(_window->presetStyleBrowserView()->items().empty());
    clickTile(_window->presetStyleBrowserView(), 0);
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // The grid's first tile stands for the library's first style, whose name is part of the count.
    // The count is made although the project stays the same.
    const QString style = timeline().allResourcesByType(ResourceType::CaptionStyle).first()->name();
    EXPECT_EQ(_statistics.counts, QStringList{QStringLiteral("style_used ") + style});
}

TEST_F(CaptionEditorWindowTest, APresetStyleChangesTheSelectedLinesLookAndKeepsItsSize)
{
    placeTitle();
    open();
    click(_window->presetStyleButton());
    clickTile(_window->presetStyleBrowserView(), 0);
    // 36 is the size placeTitle gave the first line. The second line still has the common yellow
    // look, so it serves as the measure for the change of colour.
    EXPECT_EQ(_clip->getFontSizeAtIndex(0), 36);
    EXPECT_NE(_clip->getColorAtIndex(0), _clip->getColorAtIndex(1));
    EXPECT_EQ(controls().textColor->color(), _clip->getColorAtIndex(0).value(kTextStartColorKey).value<QColor>());
}

TEST_F(CaptionEditorWindowTest, FontAndAlignmentThenDoneCountTwoKeysAndUndoOnceRestoresTheProject)
{
    placeTitle();
    // Taken before the window opens, because the single undo at the end must lead back to this
    // state.
    const SavedProject before(timeline());
    open();
    chooseItem(*controls().fontFamily, QStringLiteral("DejaVu Serif"));
    click(controls().alignment[2]);
    // Alignment is changed on two different lines, yet Done counts it once: three edits give two
    // keys.
    clickOverlay(overlay(1));
    click(controls().alignment[0]);
    ASSERT_EQ(_clip->getFontNameAtIndex(0), QStringLiteral("DejaVu Serif"));
    ASSERT_EQ(_clip->lineAlignAtIndex(1), 0);

    bool over = false;
    // Connected before the click, since the signal is expected while Done is being handled.
    QObject::connect(_window, &CaptionEditorWindowController::captionEditorOver, [&] { over = true; });
    click(_window->doneButton());
    EXPECT_FALSE(_window->isVisible());
    EXPECT_TRUE(over);
    EXPECT_EQ(_statistics.counts,
              (QStringList{QStringLiteral("title_edit title_font"), QStringLiteral("title_edit title_alignment")}));
    // The group must be closed by now, so that the one undo below takes back the font and both
    // alignments together.
    EXPECT_EQ(undoManager().groupingLevel(), 0);

    undoManager().undo();
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(CaptionEditorWindowTest, ResetRestoresEveryLineAndShowsTheSelectedOne)
{
    placeTitle();
    const SavedProject before(timeline());
    open();
    controls().text->setFocus();
    // Typing goes in at the cursor; at the end it turns "First line" into "First line edited".
    controls().text->moveCursor(QTextCursor::End);
    QTest::keyClicks(controls().text, QStringLiteral(" edited"));
    click(controls().bold);
    titletest::dragOverlay(overlay(0), {QPoint(30, 15)});
    // From here the edits go to the second line, so Reset has changes on two lines to take back,
    // not just on the selected one.
    clickOverlay(overlay(1));
    chooseItem(*controls().fontSize, QStringLiteral("60"));
    click(controls().alignment[2]);
    titletest::pickColour(*controls().textColor, QColor(Qt::red));
    // Proves that edits reached the clip; without them the comparison after Reset would pass with
    // nothing to restore.
    ASSERT_EQ(_clip->getStringAtIndex(0), QStringLiteral("First line edited"));
    ASSERT_EQ(_clip->getFontSizeAtIndex(1), 60);

    click(_window->resetButton());
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    // The second line stays selected through Reset, so the controls must show its old values: its
    // text, size 30, the middle alignment button and yellow.
    EXPECT_EQ(controls().text->toPlainText(), QStringLiteral("Second"));
    EXPECT_EQ(controls().fontSize->currentText(), QStringLiteral("30"));
    EXPECT_TRUE(controls().alignment[1]->isChecked());
    EXPECT_FALSE(controls().alignment[2]->isChecked());
    EXPECT_EQ(controls().textColor->color(), QColor(Qt::yellow));
}

TEST_F(CaptionEditorWindowTest, ShowingAPageAgainReloadsItsResources)
{
    placeTitle();
    open();
    click(_window->presetStyleButton());
    // Counted before the new style exists, as the base for both checks further down.
    const int styles = int(_window->presetStyleBrowserView()->items().size());

    // A style added to the library meanwhile.
    const QString captions = ApplicationSupportFolder() + QStringLiteral("/Captions");
    const QString installed = BuiltInLibraryFolder() + QStringLiteral("/Captions");
    const QString added = captions + QStringLiteral("/Styles/Added Style");
    ASSERT_TRUE(QDir().mkpath(added));
    QFile source(installed + QStringLiteral("/Styles/Golden/resource.json"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray json = source.readAll();
    // A copy of an existing style with its own name and identifier, so the library takes it as a
    // new entry and not as the same one again.
    json.replace("\"Golden\"", "\"Added Style\"").replace("caption.style.golden", "caption.style.added");
    QFile target(added + QStringLiteral("/resource.json"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(json);
    target.close();
    ASSERT_TRUE(QFile::copy(installed + QStringLiteral("/Styles/Golden/thumbnail.png"),
                            added + QStringLiteral("/thumbnail.png")));
    ASSERT_EQ(timeline().getResourceMgrByType(ResourceType::CaptionStyle)->LoadFolder(getWCharString(captions).c_str()),
              NLE_OK);

    // Loading the folder does not touch the grid on show; it still has its old tiles.
    EXPECT_EQ(int(_window->presetStyleBrowserView()->items().size()), styles);
    // Going to the other page and back is what reloads the tiles.
    click(_window->animationButton());
    click(_window->presetStyleButton());
    // One more and no doubles: with 5 styles before there must be 6, where appending to the old
    // tiles would give 11.
    ASSERT_EQ(int(_window->presetStyleBrowserView()->items().size()), styles + 1);
    bool listed = false;
    for (const auto& tile : _window->presetStyleBrowserView()->items())
        listed = listed || tile->name() == QStringLiteral("Added Style");
    EXPECT_TRUE(listed);
    // This folder is in the application support folder and does not vanish with the fixture's
    // objects, so it is removed here.
    QDir(added).removeRecursively();
}

TEST_F(CaptionEditorWindowTest, RestingOnATilePlaysItLeavingStopsIt)
{
    placeTitle();
    open();
    VEResourceBrowserView* grid = _window->animationBrowserView();
    // Calls the delegate method directly, so the test does not depend on how long a pointer must
    // rest.
    _window->mediaBrowserStartPlayRect(grid, QRect(50, 10, 82, 62), 0);
    // The order matters: the old preview is stopped and detached first, and the view is attached
    // to the grid only once the new resource is playing.
    EXPECT_EQ(_preview.calls, (QStringList{QStringLiteral("stop"), QStringLiteral("detach"), QStringLiteral("resource"),
                                           QStringLiteral("play"), QStringLiteral("attach 50,10")}));
    EXPECT_EQ(_preview.superview(), grid);
    // Cleared so that the next comparison holds only the calls made on leaving.
    _preview.calls.clear();
    _window->mediaBrowserStopPlayResourceAtIndex(grid, 0);
    EXPECT_EQ(_preview.calls, (QStringList{QStringLiteral("stop"), QStringLiteral("detach")}));
}

TEST_F(CaptionEditorWindowTest, ATileIndexOutOfRangeAppliesNothingAndStopsThePreview)
{
    placeTitle();
    open();
    const SavedProject before(timeline());
    VEResourceBrowserView* grid = _window->presetStyleBrowserView();
    click(_window->presetStyleButton());
    // One index below the range and one far above it.
    for (int index : {-1, 9999}) {
        _window->mediaBrowserDidSelectedRowAtIndex(grid, index);
        // Drops whatever the selection did, so that only the calls of the start request are
        // compared. They end after the detach: the old preview is gone and no new one starts.
        _preview.calls.clear();
        _window->mediaBrowserStartPlayRect(grid, QRect(0, 0, 82, 62), index);
        EXPECT_EQ(_preview.calls, (QStringList{QStringLiteral("stop"), QStringLiteral("detach")}));
    }
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
    EXPECT_TRUE(_statistics.counts.isEmpty());
}

TEST_F(CaptionEditorWindowTest, NoWindowWithoutATitleClipOrAPicture)
{
    placeTitle();
    // A video clip in place of a title clip; the next two calls leave out the surface and then the
    // clip.
    EXPECT_EQ(
        CaptionEditorWindowController::create(
            timeline().CommonTrackByType({TrackType::Video, 0})->getAllClips().first(), _stage->surface(), nullptr),
        nullptr);
    EXPECT_EQ(CaptionEditorWindowController::create(_clip, nullptr, nullptr), nullptr);
    EXPECT_EQ(CaptionEditorWindowController::create(nullptr, _stage->surface(), nullptr), nullptr);
    // A refused window must leave nothing behind, neither an open undo group nor an overlay on the
    // surface.
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    EXPECT_TRUE(_stage->surface()->findChildren<CaptionEditView*>().isEmpty());
}

TEST_F(CaptionEditorWindowTest, ClosingDetachesTheGridsAndClosesTheColourPanel)
{
    placeTitle();
    open();
    QTest::mouseClick(controls().textColor, Qt::LeftButton);
    ASSERT_TRUE(ColorWell::isSharedPanelVisible());
    // The open window holds exactly one undo group, which closing it must end.
    EXPECT_EQ(undoManager().groupingLevel(), 1);
    _window->close();
    EXPECT_FALSE(ColorWell::isSharedPanelVisible());
    // The window object still exists after close(), so its grids can be asked for their delegate.
    EXPECT_EQ(_window->animationBrowserView()->delegate(), nullptr);
    EXPECT_EQ(_window->presetStyleBrowserView()->delegate(), nullptr);
    EXPECT_EQ(undoManager().groupingLevel(), 0);
    // No edit was made, so closing counts nothing.
    EXPECT_TRUE(_statistics.counts.isEmpty());
    // The overlays are checked after the window is deleted, not just closed. The guarded pointer
    // then becomes null, so TearDown has nothing left to delete.
    delete _window.data();
    EXPECT_TRUE(_stage->surface()->findChildren<CaptionEditView*>().isEmpty());
}

TEST_F(CaptionEditorWindowTest, AroundPlaybackTheTitleTrackAndTheOverlaysTakeTurns)
{
    placeTitle();
    timeline().setTrackEnable(false, {TrackType::Title, 0});  // as the main window opens the editor
    open();
    PlaybackHost host(_window);

    host.play();
    // With the track on, the yellow text is in the rendered picture, and the overlays must be
    // hidden.
    EXPECT_FALSE(inkOf(shown(), kYellow).isNull());
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(overlay(index).isVisible());

    host.pause();
    // With the track off only the black main clip is rendered, so no yellow is found and the
    // overlays alone show the title.
    EXPECT_TRUE(inkOf(shown(), kYellow).isNull());
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(overlay(index).isVisible());
}

TEST_F(CaptionEditorWindowTest, LongerTranslationsFitTheirControls)
{
    const QString table = testsupport::makeScratchFolder(QStringLiteral("strings")) + QStringLiteral("/Long.strings");
    ASSERT_TRUE(
        testsupport::writeFile(table, QByteArrayLiteral("\"Border Color:\" = \"Couleur de la bordure du texte :\";\n"
                                                        "\"Animation\" = \"Animaciones del texto\";\n"
                                                        "\"Preset Style\" = \"Estilos predefinidos del texto\";\n"
                                                        "\"Reset\" = \"Reinitialiser tout\";\n"
                                                        "\"Done\" = \"Abgeschlossen\";\n")));
    // Set before the window is opened, because it takes its titles from this table while it is
    // built.
    platform::Bundle::mainBundle().useStringsTable(table);
    placeTitle();
    open();
    _window->adjustSize();
    // Lets the pending layout events run, so the widths measured below are the final ones.
    QApplication::processEvents();
    // The bundle is shared by the whole program, so the table is taken out again before the
    // checks. The open window keeps its long titles.
    platform::Bundle::mainBundle().useStringsTable({});

    for (QLabel* label : _window->findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    for (MyCustomButton* button :
         {_window->animationButton(), _window->presetStyleButton(), _window->resetButton(), _window->doneButton()})
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->title()) + 8)
            << button->title().toStdString();
    // Shows that the long strings were really in use; with the short ones the width checks would
    // prove little.
    EXPECT_EQ(_window->presetStyleButton()->title(), QStringLiteral("Estilos predefinidos del texto"));
}

TEST_F(CaptionEditorWindowTest, TheSecondBrandHasATitledClosableWindowOnly)
{
    placeTitle();
    // Kept so that the setting can be put back, as it is global and other tests read the same
    // dictionary.
    const QVariant brand = g_dicAppSetting.value(QStringLiteral("BrandType"));
    g_dicAppSetting.insert(QStringLiteral("BrandType"), 1);
    open();
    // The brand matters only while the window is created, so it is restored at once and the flags
    // are read afterwards.
    g_dicAppSetting.insert(QStringLiteral("BrandType"), brand);
    const Qt::WindowFlags flags = _window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}
