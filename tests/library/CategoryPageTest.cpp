// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in library categories' pages over the real project model and resource library.
#include "GridStage.h"
#include "PackServer.h"
#include "TimelineFixture.h"
#include "library/EffectResourceViewDateSource.h"
#include "library/IntroResourceViewDateSource.h"
#include "library/PIPResourceViewDateSource.h"
#include "library/QueueDownloaderCtl.h"
#include "library/ResourceListDownloadItemView.h"
#include "library/ResourceViewController.h"
#include "library/TitleResourceViewDateSource.h"
#include "library/TransitionResourceViewDateSource.h"
#include "library/VEResourceBrowserView.h"
#include "library/VEResourceItem.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/resources/DownloadResInfo.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/NotificationCenter.h"
#include "player/PlayerSurface.h"
#include "player/ResourceListPreviewPlayerViewController.h"
#include "support/TestEnvironment.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/EditMenu.h"
#include "toolkit/EditMenuItem.h"
#include "toolkit/ImageButton.h"
#include "toolkit/ResourceBackgroundView.h"
#include "toolkit/ToolkitDrawing.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <functional>

namespace {

// The main window's side: what the library asks of it.
class RecordingOwner : public ResourceViewControllerDelegate, public ResourceViewPreviewDelegate {
public:
    // One call becomes one entry: the names joined by commas, then the stored number of the track
    // type. Adding the effect Blur reads "add Blur to 0", and a call with an empty list would
    // still leave an entry.
    void addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType) override
    {
        QStringList names;
        for (const auto& resource : resources)
            names << resource->name();
        calls << QStringLiteral("add %1 to %2").arg(names.join(QLatin1Char(','))).arg(toStored(trackType));
    }
    // Recorded under the text "loss focus", which is what a click on the grid's empty space is
    // expected to produce.
    void showTimeline() override { calls << QStringLiteral("loss focus"); }
    // A null transition is a valid argument here: the "Random" row passes none, so the entry reads
    // "all nil YES", while applying Clock to all reads "all Clock NO".
    void addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random) override
    {
        // Both values go into a single arg() call, which fills the two places in one pass, so a
        // "%2" inside a name would not be replaced by the second value.
        calls << QStringLiteral("all %1 %2")
                     .arg(transition ? transition->name() : QStringLiteral("nil"),
                          random ? QStringLiteral("YES") : QStringLiteral("NO"));
    }
    // Grows in call order through a whole test. A test either clears it just before the step it
    // measures or looks at the last entry alone.
    QStringList calls;
};

using PageMaker = std::function<std::unique_ptr<CategoryResourceViewDateSource>(ResourceViewController*)>;

// Turns a page class into a factory, so that tables can hold pages of different classes and open()
// can build one from the fixture's controller.
template <class Page>
PageMaker maker()
{
    // The lambda captures nothing, and the unique_ptr to Page converts to the base class pointer
    // that PageMaker returns.
    return [](ResourceViewController* owner) { return std::make_unique<Page>(owner); };
}

// Holds one page at a time over one controller. The helpers drive the page with real mouse events,
// and the tests read the outcome from two records: host.calls for what the owner was asked to do,
// and notes for the preview notifications.
class CategoryPageTest : public LibraryFixture {
protected:
    // Both delegates and the observer are in place before a test opens a page, so nothing the
    // first click sets off goes unrecorded.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        librarytest::loadSkins();
        InitDownloadResInfo();
        owner = std::make_unique<ResourceViewController>();
        owner->setDelegate(&host);
        owner->setPreviewDelegate(&host);
        // Writes each choice as text: "play Wave" for a selection, "play Wave now" when playing is
        // to start, and "play nothing" when the notification carries a null resource.
        observer = notice::ResourceDidSelectedToPlay.observe({}, [this](const ResourceToPlay& choice) {
            notes << QStringLiteral("play %1%2")
                         .arg(choice.resource ? choice.resource->name() : QStringLiteral("nothing"),
                              choice.startPlay ? QStringLiteral(" now") : QString());
        });
    }
    // The order matters. The observer goes first because its lambda writes to this fixture, then
    // the shared preview, then the page, and last the controller whose raw pointer the page was
    // made with.
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(observer);
        // The preview is one object shared by the tests and may still sit inside this page's grid,
        // so it is cleared while that grid exists.
        ResourceListPreviewPlayerViewController::controller().clearPlayer();
        page.reset();
        owner.reset();
        LibraryFixture::TearDown();
    }

    // May be called repeatedly in a test. The new page is built before the assignment destroys the
    // old one, so for a moment two pages share the controller. A failed ASSERT leaves this helper
    // but not the calling test.
    void open(const PageMaker& make)
    {
        page = make(owner.get());
        // Clicks and hovers are aimed at coordinates computed from the layout, so the page gets a
        // fixed size before it is shown and filled.
        page->pageView()->resize(530, 400);
        page->pageView()->show();
        // Mouse events, pointer positions and grabbed pictures need a window that is really on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page->pageView()));
        page->reloadData();
    }

    // Chooses the filter row titled `title` as a user does.
    void chooseFilter(const QString& title)
    {
        // findText gives -1 for an unknown title; the check stops the helper before that would be
        // used as a row.
        const int row = page->filterButton()->findText(title);
        ASSERT_GE(row, 0) << title.toStdString();
        // Setting the index from code does not make a combo box emit activated(), which is
        // reserved for the user's choice, so the signal is emitted by hand after the row is set.
        page->filterButton()->setCurrentIndex(row);
        emit page->filterButton()->activated(row);
    }

    // Keeps the page's own order, so a comparison with this string checks the order too. An empty
    // page gives an empty string.
    QString names() const
    {
        QStringList shown;
        for (const auto& resource : page->items())
            shown << resource->name();
        return shown.join(QLatin1Char(','));
    }

    // Returns the first match, or -1 if the current filter hides the name. The result is also used
    // on the grid's items, which relies on the grid holding its tiles in the same order as the
    // page's resources.
    int indexOf(const QString& name) const
    {
        for (int i = 0; i < page->items().size(); ++i) {
            if (page->items()[i]->name() == name)
                return i;
        }
        return -1;
    }

    // Takes the tile's thumbnail frame, converts it from the grid's coordinates to the widget's,
    // and gives its centre. The index is used unchecked, so it must belong to a tile now in the
    // grid.
    QPoint thumbnailOf(int index) const
    {
        VEResourceBrowserView* grid = page->browserView();
        return grid->widgetRect(grid->items()[index]->resourceItemFrame()).center().toPoint();
    }

    // The index is checked before a position is computed from it, so a name hidden by the filter
    // fails here with its name in the message.
    void click(const QString& name)
    {
        const int index = indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        QTest::mouseClick(page->browserView(), Qt::LeftButton, Qt::NoModifier, thumbnailOf(index));
    }

    // Right-clicks tile `name` (empty: the grid's empty corner) and answers the open menu.
    EditMenu* rightClick(const QString& name = {})
    {
        // The point (3, 3) lies in the margin before the first tile. A name that is given must be
        // on the page, because the index goes straight to thumbnailOf().
        const QPoint at = name.isEmpty() ? QPoint(3, 3) : thumbnailOf(indexOf(name));
        QTest::mouseClick(page->browserView(), Qt::RightButton, Qt::NoModifier, at);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(page->contextMenu()->isVisible());
        return page->contextMenu();
    }

    // The context menu's favourite row, whatever it reads.
    EditMenuItem* favoriteRow() const { return page->contextMenu()->menuItemAtIndex(1); }

    // Sends the row's action directly instead of clicking the row on screen. An unknown title
    // stops the helper before the null item is used; the calling test carries on.
    void choose(EditMenu* menu, const QString& title)
    {
        EditMenuItem* item = menu->menuItemWithTitle(title);
        ASSERT_NE(item, nullptr) << title.toStdString();
        item->sendTargetAction();
        menu->dropDown();
    }

    // Declared before the page, so that even without TearDown the page would be destroyed before
    // the controller it points to.
    std::unique_ptr<ResourceViewController> owner;
    RecordingOwner host;
    // Null until open() is called; the helpers above need an open page.
    std::unique_ptr<CategoryResourceViewDateSource> page;
    platform::NotificationCenter::ObserverId observer = 0;
    // What the preview notification asked for, in order. A click adds to it, so tests clear it
    // before the step they look at.
    QStringList notes;
};

// --- Pages and filters ----------------------------------------------------------------------

struct PageCase {
    const char* name;
    PageMaker make;
    const char* title;
    // The filter rows joined by commas, in the order in which the pop-up lists them.
    const char* filters;
};

// Opens the five pages in turn on the same controller and compares each with the model as it
// stands, not with a fixed list of resources.
TEST_F(CategoryPageTest, EachPageHasItsTitleFiltersAndTheModelsResources)
{
    const PageCase cases[] = {
        {"effect", maker<EffectResourceViewDateSource>(), "Effect", "All,Common,Fashion,Favorite"},
        {"title", maker<TitleResourceViewDateSource>(), "Title", "All,Favorite"},
        {"transition", maker<TransitionResourceViewDateSource>(), "Transition", "All,Common,Fashion,Favorite"},
        {"intro", maker<IntroResourceViewDateSource>(), "Intro/Credit", "All,Favorite"},
        {"pip", maker<PIPResourceViewDateSource>(), "PiP", "All,Decoration,Smilies,Festival,Frame,Favorite"},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.make);
        EXPECT_EQ(page->titleField()->text(), QLatin1String(c.title));
        QStringList filters;
        // The rows are read one by one and joined, so a missing, extra or moved filter shows up as
        // a different string.
        for (int i = 0; i < page->filterButton()->count(); ++i)
            filters << page->filterButton()->itemText(i);
        EXPECT_EQ(filters.join(QLatin1Char(',')), QLatin1String(c.filters));
        EXPECT_FALSE(page->browserView()->isMultiSelecte());
        EXPECT_TRUE(page->browserView()->hasAddButton());
        QStringList model;
        for (const auto& resource : timeline().allResourcesByType(page->category().type))
            model << resource->name();
        // Two empty lists would be equal as well, so the comparison below means something only if
        // the model has resources of this type.
        EXPECT_FALSE(model.isEmpty());
        EXPECT_EQ(names(), model.join(QLatin1Char(',')));
        // The page's list and the grid's tiles are separate collections; this checks that the
        // second was rebuilt from the first.
        EXPECT_EQ(page->browserView()->items().size(), size_t(model.size()));
    }
}

struct FilterCase {
    const char* name;
    PageMaker make;
    const char* filter;
    // The expected names in alphabetical order, whatever order the page shows them in; an empty
    // string stands for an empty page.
    const char* shown;
};

// Each case goes from the full list to a filter and back, so it checks both that the filter hides
// resources and that "All" brings them back.
TEST_F(CategoryPageTest, FilterTable)
{
    const FilterCase cases[] = {
        {"effect fashion", maker<EffectResourceViewDateSource>(), "Fashion",
         "Charcoal,Edge Paint,Film Grain,Negative,Old Film,Wave"},
        {"transition fashion", maker<TransitionResourceViewDateSource>(), "Fashion",
         "Diamond,Heart,Pixel Dissolve,Spiral,Star,Waves"},
        {"pip smilies", maker<PIPResourceViewDateSource>(), "Smilies", "Cool,Laugh,Smile,Surprised,Wink"},
        {"pip frame", maker<PIPResourceViewDateSource>(), "Frame", "Classic,Film Strip,Rounded,Snapshot"},
        {"effect favourites, none", maker<EffectResourceViewDateSource>(), "Favorite", ""},
        {"pip favourites, none", maker<PIPResourceViewDateSource>(), "Favorite", ""},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.make);
        chooseFilter(QString::fromLatin1(c.filter));
        // Splitting an empty string would give one empty part. Skipping empty parts makes an empty
        // "Favorite" page count as 0 names, which the comparison with the number of tiles below
        // needs.
        QStringList shown = names().split(QLatin1Char(','), Qt::SkipEmptyParts);
        shown.sort();
        EXPECT_EQ(shown.join(QLatin1Char(',')), QLatin1String(c.shown));
        EXPECT_EQ(page->browserView()->items().size(), size_t(shown.size()));
        chooseFilter(QStringLiteral("All"));
        // The list that is left is longer than the filtered one, so a filter that lets everything
        // through would fail here.
        EXPECT_GT(page->items().size(), shown.size());
    }
    // "Common" is everything that is not "Fashion".
    open(maker<EffectResourceViewDateSource>());
    // The six effects of the "effect fashion" case are what "Common" must leave out, so with N
    // effects in all it shows N - 6, and Wave, one of the six, is not found.
    const qsizetype all = page->items().size();
    chooseFilter(QStringLiteral("Common"));
    EXPECT_EQ(page->items().size(), all - 6);
    EXPECT_EQ(indexOf(QStringLiteral("Wave")), -1);
}

// Follows one favourite through the controller's saved list, the mark on the tile and the
// "Favorite" filter, then takes it away while that filter is showing.
TEST_F(CategoryPageTest, FavouritesAreMarkedAndFollowTheFavoriteFilterAtOnce)
{
    open(maker<TransitionResourceViewDateSource>());
    click(QStringLiteral("Dissolve"));
    EditMenu* menu = rightClick(QStringLiteral("Dissolve"));
    EXPECT_EQ(favoriteRow()->title(), QStringLiteral("Add to favorite"));
    // The row's tag tells which way it will act: 0 adds the favourite, 1 removes it. The title
    // changes along with it.
    EXPECT_EQ(favoriteRow()->tag(), 0);
    choose(menu, QStringLiteral("Add to favorite"));
    EXPECT_EQ(owner->transitionFavoriteArray(), QStringList({QStringLiteral("Dissolve")}));
    EXPECT_TRUE(page->browserView()->items()[indexOf(QStringLiteral("Dissolve"))]->isFavorite());
    // A second tile is checked so that marking every tile would not pass.
    EXPECT_FALSE(page->browserView()->items()[indexOf(QStringLiteral("Clock"))]->isFavorite());
    // Saved: a new controller reads it back.
    EXPECT_EQ(ResourceViewController().transitionFavoriteArray(), QStringList({QStringLiteral("Dissolve")}));

    chooseFilter(QStringLiteral("Favorite"));
    EXPECT_EQ(names(), QStringLiteral("Dissolve"));
    EXPECT_EQ(page->browserView()->resourceSelectedIndexs(), QList<int>({0}));  // reselected by name
    menu = rightClick(QStringLiteral("Dissolve"));
    EXPECT_EQ(favoriteRow()->title(), QStringLiteral("Remove from favorite"));
    EXPECT_EQ(favoriteRow()->tag(), 1);
    choose(menu, QStringLiteral("Remove from favorite"));
    // No reload is asked for here: removing the favourite must by itself take the tile out of the
    // filtered list.
    EXPECT_EQ(names(), QString());
    EXPECT_TRUE(owner->transitionFavoriteArray().isEmpty());

    // A favourite whose resource is gone matches nothing.
    owner->transitionFavoriteArray() << QStringLiteral("No Such Transition") << QStringLiteral("Clock");
    // The array is changed directly through the reference the controller returns, not through the
    // menu, so the page has to be told to read it again.
    page->reloadData();
    EXPECT_EQ(names(), QStringLiteral("Clock"));
}

// The page remembers the chosen resource by name rather than by position, since the position
// changes with the filter.
TEST_F(CategoryPageTest, SelectionPostsThePreviewAndIsKeptByNameAcrossFilters)
{
    open(maker<EffectResourceViewDateSource>());
    click(QStringLiteral("Wave"));
    EXPECT_EQ(notes, QStringList({QStringLiteral("play Wave")}));
    EXPECT_EQ(page->selectedResourceName(), QStringLiteral("Wave"));
    notes.clear();
    const QPoint wave = thumbnailOf(indexOf(QStringLiteral("Wave")));
    QTest::mouseClick(page->browserView(), Qt::LeftButton, Qt::NoModifier, wave);
    // A double click reaches a widget as press, release, double-click event, release. The click
    // above supplies the first two, this event is the third, and the release below ends it.
    QMouseEvent second(QEvent::MouseButtonDblClick, wave, page->browserView()->mapToGlobal(wave), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page->browserView(), &second);
    QTest::mouseRelease(page->browserView(), Qt::LeftButton, Qt::NoModifier, wave);
    // The first click of the pair may post its own "play Wave", so the test looks for the entry
    // that starts playing instead of comparing the whole list.
    EXPECT_TRUE(notes.contains(QStringLiteral("play Wave now")));

    // Wave is a "Fashion" effect, so this filter hides it and no index is selected. Going back to
    // "Fashion" selects it again, at whatever index it has there.
    chooseFilter(QStringLiteral("Common"));
    EXPECT_TRUE(page->browserView()->resourceSelectedIndexs().isEmpty());
    chooseFilter(QStringLiteral("Fashion"));
    EXPECT_EQ(page->browserView()->resourceSelectedIndexs(), QList<int>({indexOf(QStringLiteral("Wave"))}));

    host.calls.clear();
    QTest::mouseClick(page->browserView(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));  // empty space
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("loss focus")}));
}

TEST_F(CategoryPageTest, TooltipGivesTheNameAndLength)
{
    open(maker<TransitionResourceViewDateSource>());
    const int index = indexOf(QStringLiteral("Dissolve"));
    // The tip is the name, a line break and the length as hours, minutes and seconds: four seconds
    // read "00:00:04".
    EXPECT_EQ(page->browserView()->items()[index]->resourceTip(), QStringLiteral("Dissolve\n00:00:04"));
}

// --- Context menu ---------------------------------------------------------------------------

TEST_F(CategoryPageTest, ContextMenuEnablingAndApply)
{
    open(maker<EffectResourceViewDateSource>());
    // Opened over empty space with nothing selected yet, so the rows that need a resource are off
    // and the favourite row falls back to its "add" wording.
    EditMenu* menu = rightClick();
    EXPECT_FALSE(menu->menuItemWithTitle(QStringLiteral("Apply"))->isEnable());
    EXPECT_FALSE(favoriteRow()->isEnable());
    EXPECT_EQ(favoriteRow()->title(), QStringLiteral("Add to favorite"));
    menu->dropDown();

    click(QStringLiteral("Blur"));
    // Drops the "play Blur" of the left click, so that the entries compared below come from the
    // right click alone.
    notes.clear();
    menu = rightClick(QStringLiteral("Blur"));
    // A right click on the tile that is already selected first posts an empty choice and then the
    // tile again, in that order.
    EXPECT_EQ(notes, QStringList({QStringLiteral("play nothing"), QStringLiteral("play Blur")}));
    EXPECT_TRUE(menu->menuItemWithTitle(QStringLiteral("Apply"))->isEnable());
    EXPECT_TRUE(favoriteRow()->isEnable());
    host.calls.clear();
    choose(menu, QStringLiteral("Apply"));
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("add Blur to 0")}));

    // The grid's own "Add to Timeline" button.
    host.calls.clear();
    // The second way to the same request: the selection is still Blur, so the button must give the
    // same entry as the menu's "Apply".
    page->browserView()->addButton()->click();
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("add Blur to 0")}));
}

TEST_F(CategoryPageTest, TitleMenuAppliesAndKeepsFavorites)
{
    open(maker<TitleResourceViewDateSource>());
    // Takes whichever title comes first, so the test does not depend on a particular name in the
    // library.
    const QString first = page->items().first()->name();
    click(first);
    EditMenu* menu = rightClick(first);
    // Cleared after both clicks, so the comparison with a one-entry list covers what "Apply" does
    // and nothing that the clicks caused.
    host.calls.clear();
    choose(menu, QStringLiteral("Apply"));
    EXPECT_EQ(host.calls, QStringList({QStringLiteral("add %1 to 0").arg(first)}));
    menu = rightClick(first);
    choose(menu, QStringLiteral("Add to favorite"));
    EXPECT_EQ(owner->textFavoriteArray(), QStringList({first}));
}

// "Apply to All" needs a transition to apply, whereas "Random" works without one; the owner learns
// the difference from the null transition and the flag.
TEST_F(CategoryPageTest, TransitionApplyToAllNeedsASelectionAndRandomDoesNot)
{
    open(maker<TransitionResourceViewDateSource>());
    EditMenu* menu = rightClick();
    EXPECT_FALSE(menu->menuItemWithTitle(QStringLiteral("Apply to All"))->isEnable());
    EXPECT_TRUE(menu->menuItemWithTitle(QStringLiteral("Random"))->isEnable());
    EXPECT_FALSE(menu->menuItemAtIndex(2)->isEnable());  // a separator
    choose(menu, QStringLiteral("Random"));
    // Compares the last entry alone, so requests caused by the clicks before it don't matter.
    EXPECT_EQ(host.calls.last(), QStringLiteral("all nil YES"));

    click(QStringLiteral("Clock"));
    menu = rightClick(QStringLiteral("Clock"));
    EXPECT_TRUE(menu->menuItemWithTitle(QStringLiteral("Apply to All"))->isEnable());
    choose(menu, QStringLiteral("Apply to All"));
    EXPECT_EQ(host.calls.last(), QStringLiteral("all Clock NO"));
}

// --- Hover preview --------------------------------------------------------------------------

TEST_F(CategoryPageTest, RestingOnATilePlaysItInTheSharedPreviewAndLeavingStopsIt)
{
    open(maker<TransitionResourceViewDateSource>());
    ResourceListPreviewPlayerViewController& preview = ResourceListPreviewPlayerViewController::controller();
    VEResourceBrowserView* grid = page->browserView();
    const QPoint at = thumbnailOf(indexOf(QStringLiteral("Dissolve")));
    // The real pointer is moved along with the event, so code that asks for the cursor position
    // and code that reads the event agree on where the mouse is.
    QCursor::setPos(grid->mapToGlobal(at));
    QTest::mouseMove(grid, at);
    // Resting on a tile need not show the preview at once, so the test polls for up to two seconds
    // until the preview's parent is this grid.
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.superview() == grid; }, 2000));
    const QRect thumbnail =
        grid->widgetRect(grid->items()[indexOf(QStringLiteral("Dissolve"))]->resourceItemFrame()).toRect();
    // The preview is now a child of the grid, so its geometry and the thumbnail are in the same
    // coordinates and can be compared directly.
    EXPECT_TRUE(thumbnail.contains(preview.view()->geometry().center()));

    // Two points in from the bottom right corner: off the tile but still inside the grid, so this
    // covers leaving a tile without leaving the widget.
    const QPoint away(grid->width() - 2, grid->height() - 2);
    QCursor::setPos(grid->mapToGlobal(away));
    QTest::mouseMove(grid, away);
    QApplication::processEvents();
    // One round of events has to be enough; there is no polling here, because the preview must go
    // at once.
    EXPECT_EQ(preview.superview(), nullptr);
}

// An effect's and a transition's tiles, rested on, play the effect over the sample picture and
// the transition between the sample pictures, not a black box.
TEST_F(CategoryPageTest, ARestedEffectOrTransitionTilePlaysItOverTheSamplePictures)
{
    const std::pair<PageMaker, QString> cases[] = {
        {maker<EffectResourceViewDateSource>(), QStringLiteral("Sepia")},
        {maker<TransitionResourceViewDateSource>(), QStringLiteral("Dissolve")}};
    ResourceListPreviewPlayerViewController& preview = ResourceListPreviewPlayerViewController::controller();
    for (const auto& [make, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        // The preview is shared, so what the previous case left in it is dropped before this case
        // waits for a picture of its own.
        preview.clearPlayer();
        open(make);
        VEResourceBrowserView* grid = page->browserView();
        const QPoint at = thumbnailOf(indexOf(name));
        QCursor::setPos(grid->mapToGlobal(at));
        QTest::mouseMove(grid, at);
        ASSERT_TRUE(testsupport::waitUntil([&] { return preview.superview() == grid; }, 2000));
        auto* surface = preview.view()->findChild<playback::PlayerSurface*>();
        ASSERT_NE(surface, nullptr);
        // Most of the picture (letterboxed in the tile) is lit: the sample's sky and meadow, never
        // black.
        const auto pictureShown = [&] {
            // A null image has no rows, so the loops are skipped and the last line answers false.
            // Otherwise more than half of the pixels must have a lightness above 40 of 255: in a
            // 160 x 90 picture, more than 7200 of 14400.
            const QImage shown = surface->picture();
            int lit = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x)
                    lit += shown.pixelColor(x, y).lightness() > 40 ? 1 : 0;
            }
            return !shown.isNull() && lit > shown.width() * shown.height() / 2;
        };
        // The picture changes while the preview plays, so the condition is polled, with up to ten
        // seconds for the first frames.
        EXPECT_TRUE(testsupport::waitUntil(pictureShown, 10'000));
    }
}

// A title's tile, clicked and rested on, plays its title in place (white letters, not a black
// box), and the add button over the playing tile still takes the click that adds it.
TEST_F(CategoryPageTest, ARestedTitleTilePlaysItsTitleUnderAnAddButtonThatStillWorks)
{
    open(maker<TitleResourceViewDateSource>());
    ResourceListPreviewPlayerViewController& preview = ResourceListPreviewPlayerViewController::controller();
    VEResourceBrowserView* grid = page->browserView();
    const QPoint at = thumbnailOf(indexOf(QStringLiteral("Simple")));
    QCursor::setPos(grid->mapToGlobal(at));
    // The click selects the tile before the pointer rests on it; the add button checked further
    // down belongs to that selection.
    QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseMove(grid, at);
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.superview() == grid; }, 2000));
    auto* surface = preview.view()->findChild<playback::PlayerSurface*>();
    ASSERT_NE(surface, nullptr);
    const auto lettersShown = [&] {
        // Letters cover little of the picture, so eleven bright pixels are enough. The limit of
        // 160 is well above black and asks for something near white.
        const QImage shown = surface->picture();
        int white = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                white += shown.pixelColor(x, y).lightness() > 160 ? 1 : 0;
        }
        return white > 10;
    };
    EXPECT_TRUE(testsupport::waitUntil(lettersShown, 10'000));

    ImageButton* add = grid->addButton();
    ASSERT_TRUE(add->isVisible());
    host.calls.clear();
    QWidget* window = grid->window();
    // The click goes to the window rather than to the button, so Qt itself finds the widget under
    // that point. If the playing preview lay above the button it would take the click, and no
    // entry would be recorded.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, add->mapTo(window, add->rect().center()));
    EXPECT_EQ(host.calls, QStringList({"add Simple to 0"}));
}

// The pointer that leaves the grid from a playing tile (onto the filter bar beside it) ends the
// preview: the tile shows its own picture again instead of the preview's last one (the title's
// letters on black).
TEST_F(CategoryPageTest, LeavingTheGridFromAPlayingTitleTileGivesTheTileItsPictureBack)
{
    open(maker<TitleResourceViewDateSource>());
    ResourceListPreviewPlayerViewController& preview = ResourceListPreviewPlayerViewController::controller();
    VEResourceBrowserView* grid = page->browserView();
    const int simple = indexOf(QStringLiteral("Simple"));
    ASSERT_GE(simple, 0);
    // The tile's picture, which keeps its shape between black bars.
    const VEResourceItem& tile = *grid->items()[simple];
    // Narrowed to the picture itself, because the bars beside it are black too and would count
    // towards the share measured below.
    const QRect thumbnail =
        letterboxed(tile.image().deviceIndependentSize(), grid->widgetRect(tile.resourceItemFrame())).toRect();
    // The share of the picture drawn (near) black.
    const auto blackShare = [&] {
        // Grabbing the grid draws its child widgets as well, so a preview lying over the tile is
        // part of the measurement. Count and size come from the same image, so the share holds on
        // screens with a scale factor too.
        const QImage drawn = grid->grab(thumbnail).toImage();
        int black = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x)
                black += drawn.pixelColor(x, y).lightness() < 30 ? 1 : 0;
        }
        return double(black) / (drawn.width() * drawn.height());
    };
    // The starting point: the tile's own picture is mostly not black, without which the two later
    // readings could not be told apart.
    ASSERT_LT(blackShare(), 0.2);

    QCursor::setPos(grid->mapToGlobal(thumbnail.center()));
    QTest::mouseMove(grid, thumbnail.center());
    ASSERT_TRUE(testsupport::waitUntil([&] { return preview.superview() == grid; }, 2000));
    // More than half black means the title is playing over its black ground. The pointer must not
    // leave earlier, or there would be no last picture for the tile to keep.
    ASSERT_TRUE(testsupport::waitUntil([&] { return blackShare() > 0.5; }, 10'000));

    QWidget* filter = page->filterButton();
    const QPoint onFilter = filter->rect().center();
    QCursor::setPos(filter->mapToGlobal(onFilter));
    // The move is sent to the filter button, not to the grid, so the grid has to notice the
    // departure without a mouse move of its own.
    QTest::mouseMove(filter, onFilter);
    QApplication::processEvents();
    EXPECT_EQ(preview.superview(), nullptr);
    // The same limit as at the start, so the tile has to be back to its own picture and not merely
    // free of the preview.
    EXPECT_LT(blackShare(), 0.2);
}

// --- Download tile --------------------------------------------------------------------------

TEST_F(CategoryPageTest, OnlyCategoriesWithAConfiguredPackAddressShowTheDownloadCell)
{
    // The bundle configures no address: no tile that could only fail.
    open(maker<EffectResourceViewDateSource>());
    EXPECT_TRUE(page->downloadAddress().isEmpty());
    EXPECT_FALSE(page->mediaBrowserIsDisplayDownloadResourceView(page->browserView()));
    EXPECT_EQ(page->downloadItemView(), nullptr);

    // These two pages get an address and still show no cell, so an address alone is not enough.
    for (const PageMaker& make : {maker<TitleResourceViewDateSource>(), maker<IntroResourceViewDateSource>()}) {
        open(make);
        // Nothing is fetched from this address: the test places the cell but does not click it,
        // and names under ".invalid" do not resolve.
        page->setDownloadAddress(QStringLiteral("https://example.invalid/pack.zip"), {});
        page->reloadData();
        EXPECT_EQ(page->downloadItemView(), nullptr);
    }

    // With an address, the tile takes the cell after the last tile, also in an empty
    // "Favorite" list, and moves along when the list changes.
    open(maker<PIPResourceViewDateSource>());
    // Setting the address is followed by a reload, which is what lays out the grid and the cell.
    page->setDownloadAddress(QStringLiteral("https://example.invalid/pack.zip"), {});
    page->reloadData();
    ResourceListDownloadItemView* tile = page->downloadItemView();
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_EQ(tile->parentWidget(), page->browserView());
    EXPECT_EQ(tile->resType(), ResourceType::PIPObject);
    EXPECT_EQ(tile->downloadDstPath(), ApplicationSupportFolder() + QStringLiteral("/OtherAVFiles/stills"));
    // Remembered before the filter changes, so the test can tell that the same tile moved.
    const QRect afterAll = tile->geometry();
    chooseFilter(QStringLiteral("Favorite"));
    EXPECT_EQ(names(), QString());
    EXPECT_EQ(page->downloadItemView(), tile);  // made once, moved afterwards
    EXPECT_NE(tile->geometry(), afterAll);
    chooseFilter(QStringLiteral("All"));
    const QRect firstCell =
        page->browserView()->widgetRect(page->browserView()->items()[0]->resourceBoundsFrame()).toRect();
    chooseFilter(QStringLiteral("Favorite"));
    // With no favourites the cell takes the place of the first tile. Only the corner is compared,
    // so the two may differ in size.
    EXPECT_EQ(tile->geometry().topLeft(), firstCell.topLeft());
}

// An effect pack made from a built-in effect's files under a new name and identifier.
QByteArray effectPack()
{
    const QString wave =
        platform::Bundle::mainBundle().resourcePath() + QStringLiteral("/library/EffectPlug/Merge/Wave/");
    QByteArray descriptor = testsupport::readFile(wave + QStringLiteral("resource.json"));
    // The quotes are part of the searched text, so only whole strings are replaced. The rest of
    // the descriptor stays as it was, which is why the new effect also falls under "Fashion".
    descriptor.replace("\"effect.wave\"", "\"effect.ripple\"").replace("\"Wave\"", "\"Ripple\"");
    return librarytest::makeZip(
        {{QStringLiteral("Ripple/"), {}, librarytest::ZipEntry::Folder},
         {QStringLiteral("Ripple/resource.json"), descriptor},
         {QStringLiteral("Ripple/thumbnail.png"), testsupport::readFile(wave + QStringLiteral("thumbnail.png"))}});
}

// Runs the whole path from a click on the cell to the installed effect, then builds a new page to
// see that the record outlasts the old one.
TEST_F(CategoryPageTest, ADownloadedPackShowsAtOnceAndTheCellIsGoneForGood)
{
    librarytest::PackServer server;
    const QByteArray pack = effectPack();
    server.script(QStringLiteral("/effects.zip"), {200, pack});
    // The digest is taken from the same bytes the server sends, in hexadecimal, so the check of
    // the download passes.
    const QByteArray digest = QCryptographicHash::hash(pack, QCryptographicHash::Sha256).toHex();
    open(maker<EffectResourceViewDateSource>());
    page->setDownloadAddress(server.url(QStringLiteral("/effects.zip")), digest);
    // No reload is called after setting the address; choosing a filter rebuilds the grid and
    // brings up the cell. The filter also has to survive the installation.
    chooseFilter(QStringLiteral("Fashion"));
    const qsizetype fashion = page->items().size();
    ResourceListDownloadItemView* tile = page->downloadItemView();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(indexOf(QStringLiteral("Ripple")), -1);
    // The record as an older release left it: the version of the library it copied.
    const QString recordPath = ApplicationSupportFolder() + QStringLiteral("/pelvaroRes.plist");
    ASSERT_TRUE(platform::PropertyList::write(QVariantMap{{QStringLiteral("NLEResourceVersion"), 2}}, recordPath));

    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    // The cell's disappearance marks the end of download, installation and reload together, so the
    // checks below need no further wait.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->downloadItemView() == nullptr; }, 10000));
    EXPECT_EQ(page->filterButton()->currentText(), QStringLiteral("Fashion"));
    // Exactly one more than before: Ripple has joined the filtered list and nothing was lost or
    // listed twice.
    EXPECT_EQ(page->items().size(), fashion + 1);
    EXPECT_GE(indexOf(QStringLiteral("Ripple")), 0);
    EXPECT_FALSE(page->mediaBrowserIsDisplayDownloadResourceView(page->browserView()));
    const QVariantMap record = platform::PropertyList::readDictionary(recordPath);
    EXPECT_EQ(record.value(QStringLiteral("IsEffectDownloaded")), QVariant(true));
    // The version was written to the file before the download, so finding it here shows that the
    // new key was added without replacing the file's other content.
    EXPECT_EQ(record.value(QStringLiteral("NLEResourceVersion")), QVariant(2)) << "what an older release wrote is kept";
    // The pack joins the user's library; the installed one is not written.
    EXPECT_TRUE(
        QFileInfo::exists(ApplicationSupportFolder() + QStringLiteral("/EffectPlug/Merge/Ripple/resource.json")));
    EXPECT_FALSE(QFileInfo::exists(BuiltInLibraryFolder() + QStringLiteral("/EffectPlug/Merge/Ripple")));

    // The next start reads the record: no cell.
    QTest::qWait(50);
    // The page goes first, then the record is read again, and only then is a new page made, in the
    // order of a fresh start.
    page.reset();
    InitDownloadResInfo();
    open(maker<EffectResourceViewDateSource>());
    // The address is set again, so the absence of the cell below is due to the record and not to
    // an empty address.
    page->setDownloadAddress(server.url(QStringLiteral("/effects.zip")), digest);
    page->reloadData();
    EXPECT_EQ(page->downloadItemView(), nullptr);
    EXPECT_GE(indexOf(QStringLiteral("Ripple")), 0);
    // The queue is shared and outlives the test, while the server is a local object; the queue is
    // stopped before the server goes away.
    QueueDownloaderCtl::sharedQueueDownloaderCtl().shutDown();
}

// --- Intros and credits ---------------------------------------------------------------------

// The two shapes have clips of the same names; the grid shows the other shape's.
TEST_F(CategoryPageTest, IntrosFollowTheProjectsShape)
{
    open(maker<IntroResourceViewDateSource>());
    // Whether the page shows exactly `expected`, resource by resource.
    const auto shows = [this](const CommonResourceList& expected) {
        // The sizes are compared first, which keeps the index in range for both lists in the loop.
        if (page->items().size() != expected.size())
            return false;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Names are the same in both shapes, so a comparison by name could not tell the lists
            // apart.
            if (!page->items()[i]->isSameResource(expected[i].get()))
                return false;
        }
        return true;
    };
    // Asked from the model before the shape changes and kept, so that the page can be compared
    // with both lists later on.
    const CommonResourceList wide = timeline().allResourcesByType(ResourceType::IntroCredit);
    ASSERT_FALSE(wide.isEmpty());
    EXPECT_TRUE(shows(wide));
    // Starts a project of the other shape. The page follows when it is reloaded, and the model has
    // to be asked again for the list that now applies.
    timeline().clearTimeline(1);
    page->reloadData();
    const CommonResourceList standard = timeline().allResourcesByType(ResourceType::IntroCredit);
    EXPECT_FALSE(shows(wide));
    EXPECT_TRUE(shows(standard));
    // Going back must bring the first list again, which shows that the page reads the shape on
    // every reload instead of keeping its first answer.
    timeline().clearTimeline(0);
    page->reloadData();
    EXPECT_TRUE(shows(wide));
}

}  // namespace
