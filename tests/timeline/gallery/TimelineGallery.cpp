// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the timeline's views as the editor lays them out (ruler over the track area, heads
// column on the left) at several zooms and writes one PNG per scene into the folder given as
// the first argument. Run it under a display server (scripts/timeline-screenshots.sh) and
// look at the pictures. Gestures (a move, the rubber band, drops) are made with the same mouse
// and drag events a user's would send.

#include "ControllerScenes.h"
#include "GallerySupport.h"

#include "engine/com/ComPtr.h"
#include "engine/program/MediaResource.h"
#include "model/project/TimelineRuler.h"
#include "model/project/TrackType.h"
#include "model/resources/CommonResource.h"
#include "model/resources/ResourceDragData.h"
#include "model/skins/SliceAssistant.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "timeline/ClipView.h"
#include "timeline/ClipViewDelegate.h"
#include "timeline/DragFlagView.h"
#include "timeline/MarkTimelineView.h"
#include "timeline/MarkTrackView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/ScaleAndVernierViewDelegate.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"
#include "timeline/TransitionView.h"
#include "timeline/VideoClipView.h"
#include "toolkit/ApplicationLook.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>

namespace {

// Builds a ruler, a heads column and a track area in three scroll areas, with TimelineScene as the
// delegate that answers the ruler, the track area and the clip views. A scene hands its zoom to
// the ruler before it turns any time into pixels through the shared TimelineRuler, so main makes
// the scenes one after another, each in its own block. It fills a scene, sends events to the track
// area where a gesture is wanted, and saves the picture while the gesture is still under way. The
// track area calls back into the scene for distances, selection and new layouts.
constexpr qint64 kTimelineLength = 180000;  // three minutes
// In milliseconds; both the ruler's mark and the line over the tracks are put here.
constexpr qint64 kPlayhead = 12000;
constexpr int kRulerHeight = 24;
constexpr int kHeadsWidth = 48;

struct Row {
    TrackType type;
    const char* icon;
};

// The position in this table is the row index that addClip and addGhost take: 0 video, 1 effect, 2
// and 3 picture-in-picture, 4 title, 5 audio, 6 record, 7 music. layOut picks the icons by the
// same index, so the rows have to be created in this order.
const Row kRows[] = {{TrackType::Video, "timeline-videotrack"},   {TrackType::Effect, "timeline-effecttrack"},
                     {TrackType::PIP, "timeline-piptrack"},       {TrackType::PIP, "timeline-piptrack"},
                     {TrackType::Title, "timeline-titletrack"},   {TrackType::Audio, "timeline-audiotrack"},
                     {TrackType::Record, "timeline-recordtrack"}, {TrackType::Music, "timeline-musictrack"}};

// With a pixel on top and a 2-pixel separator under each row, the eight rows fill 332 pixels:
// video at y 1, effect 72, picture-in-picture 100 and 160, title 220, audio 248, record 276, music
// 304.
int rowHeight(TrackType type)
{
    return type == TrackType::Video ? 69 : type == TrackType::PIP ? 58 : 26;
}

// Paints a skin slice behind its children, as the editor's backgrounds do.
class Backdrop : public QWidget {
public:
    Backdrop(const QString& slice, bool nineParts) : _slice(slice), _nineParts(nineParts) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (_nineParts)
            SliceAssistant::draw9PartImage(painter, rect(), _slice, QStringLiteral("mainform"));
        else
            SliceAssistant::draw3PartImage(painter, rect(), _slice, QStringLiteral("mainform"));
    }

private:
    QString _slice;
    bool _nineParts;
};

// Puts `document` into a scroll area that shows nothing of its own and can be scrolled only by
// code or by the wheel. The area owns the document from then on; `parent` may be null when a
// layout adopts the area later.
QScrollArea* bareScrollArea(QWidget* document, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    // setWidget switches the document's background filling on, so switching it off has to come
    // afterwards.
    area->setWidget(document);
    document->setAutoFillBackground(false);  // the backdrop shows through
    return area;
}

// The timeline area without its controller: the gallery plays the controller's part.
class TimelineScene : public QWidget,
                      public TimelineViewDelegate,
                      public ScaleAndVernierViewDelegate,
                      public ClipViewDelegate {
public:
    TimelineScene(double zoom, bool empty)
    {
        auto* layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);

        auto* rulerBack = new Backdrop(QStringLiteral("timeline-vernier-bk"), false);
        rulerBack->setFixedHeight(kRulerHeight);
        _ruler = new ScaleAndVernierView;
        _ruler->setDelegate(this);
        _rulerArea = bareScrollArea(_ruler, rulerBack);
        auto* rulerLayout = new QGridLayout(rulerBack);
        rulerLayout->setContentsMargins(0, 0, 0, 0);
        rulerLayout->addWidget(_rulerArea);

        auto* headsBack = new Backdrop(QStringLiteral("timeline_headbk"), false);
        headsBack->setFixedWidth(kHeadsWidth);
        _heads = new MarkTimelineView;
        _headsArea = bareScrollArea(_heads, headsBack);
        // The width is final; the height of 10 lasts until flushViews stacks the heads.
        _heads->resize(kHeadsWidth, 10);
        auto* headsLayout = new QGridLayout(headsBack);
        headsLayout->setContentsMargins(0, 0, 0, 0);
        headsLayout->addWidget(_headsArea);

        _tracks = new TimelineView;
        _tracks->setDelegate(this);
        _tracksArea = bareScrollArea(_tracks, nullptr);

        auto* corner = new Backdrop(QStringLiteral("timeline_headbk"), false);
        layout->addWidget(corner, 0, 0);
        layout->addWidget(rulerBack, 0, 1);
        layout->addWidget(headsBack, 1, 0);
        layout->addWidget(_tracksArea, 1, 1);
        // Every scene has this size, which leaves 1152 x 396 pixels for the track area beside the
        // heads and below the ruler.
        resize(1200, 420);

        // Has to come before buildRows, which computes widths and the playhead's place from the
        // zoom.
        _ruler->changeZoom(zoom);
        buildRows(empty);
    }
    // The track area is a child widget and is deleted by the QWidget base, after the scene's own
    // part is gone; without this it could still call a delegate that no longer exists.
    ~TimelineScene() override { _tracks->setDelegate(nullptr); }

    // Keeps the three areas together: the heads follow the track area's vertical position and the
    // ruler its horizontal one.
    void timelineViewScrolled(const QRect& visibleRect) override
    {
        _heads->scrollWheelWithTimeline(visibleRect);
        _rulerArea->horizontalScrollBar()->setValue(visibleRect.x());
    }
    // The view asks for this when it shows a hidden row, so the heads column has to be rebuilt
    // along with the rows.
    void showTimelineNotReloadDates() override { layOut(); }
    std::optional<int> minOffSetDistOfVernierMoving() override
    {
        // One step is 40 ms, but at a coarse zoom that can come to 0 pixels; the lower bound keeps
        // the step at a pixel or more.
        return std::max(1, TimelineRuler::timelineRuler().timeToPixel(40));
    }
    // The last millisecond inside the timeline, since its length is already the first one past the
    // end.
    std::optional<qint64> maxVernierPosition() override { return kTimelineLength - 1; }
    // There is no model clip to ask, so the name decides: "Harbour at dusk, muted.mov" counts as
    // mute.
    bool isVideoClipMute(ClipView* view) override { return view->strName().contains(QStringLiteral("muted")); }
    std::optional<QList<ClipView*>> allClipViews() override { return _tracks->arrClipViews(); }
    std::optional<int> minTrimmingOffsetDistance() override { return TimelineRuler::timelineRuler().timeToPixel(40); }

    // The controller's part in the mouse gestures and drops.
    void resetAllFocusClipViews() override
    {
        // Goes through _clips rather than the track area's list, which lacks the moving clips once
        // a move has begun.
        for (ClipView* view : std::as_const(_clips))
            view->setFocus(false);
    }
    void setViewNotResetPreFocusViews(ClipView* view, bool focus) override { view->setFocus(focus); }
    void mouseMovedOnClipView(ClipView* view, const QPoint& point) override
    {
        // The clip view reports the point in its own coordinates, while the track area expects its
        // own.
        _tracks->mouseMovedAction(view->mapTo(_tracks, point));
    }
    std::optional<qint64> timeOfClipView(ClipView*, int x) override
    {
        return TimelineRuler::timelineRuler().pixelToTime(x);
    }
    std::optional<int> timeToPixel(qint64 time) override { return TimelineRuler::timelineRuler().timeToPixel(time); }
    std::optional<int> minMovingOffsetDistance() override
    {
        return std::max(1, TimelineRuler::timelineRuler().timeToPixel(40));
    }
    // The right end of the last clip on the main track, or 0 when it has none. The rows start at x
    // 0, so a clip's x in its row is also its x in the track area.
    std::optional<int> videoTrackLengthPixel() override
    {
        int end = 0;
        for (const ClipView* view : std::as_const(_clips)) {
            if (view->trackType() == TrackType::Video)
                end = std::max(end, view->x() + view->width());
        }
        return end;
    }
    bool canAddTransitionResource() override { return true; }
    std::optional<int> maxTransitionWidthPixelOfIndexVideoClip(int) override
    {
        // Two seconds for every clip, the same length as the transitions made in fillWithClips.
        return TimelineRuler::timelineRuler().timeToPixel(2000);
    }
    // The first call of a drag starts the move and takes the selected clips out of the track
    // area's list, leaving those that stay; later calls just pass the movement on. _moving is
    // never reset, so a scene is good for one move.
    void clipViewsMoving() override
    {
        if (!_moving) {
            _moving = true;
            // Called while the list still holds the moving clips.
            _tracks->clipViewMovingDidStarted();
            QList<ClipView*> staying;
            for (ClipView* view : std::as_const(_clips)) {
                if (!view->focus())
                    staying.append(view);
            }
            _tracks->setArrClipViews(staying);
        }
        _tracks->clipViewsMoving();
    }

    TimelineView& tracks() { return *_tracks; }

    // A clip view on row `rowIndex` from `start` for `length` milliseconds.
    template <typename View = ClipView>
    View* addClip(int rowIndex, ClipType clipType, qint64 start, qint64 length, const QString& name, bool focus)
    {
        TrackView* row = _tracks->arrTrackViews().at(rowIndex);
        // The row becomes the parent and owns the view, so x is counted from the row's left edge
        // and y is 0.
        auto* view = new View(row);
        const TimelineRuler& ruler = TimelineRuler::timelineRuler();
        const int x = ruler.timeToPixel(start);
        // The width is the difference of the two converted ends, so neighbouring clips meet
        // without a gap. At 70 ms per pixel, rounded down, a clip from 10000 to 22000 ms runs from
        // 142 to 314, 172 pixels; converting its 12000 ms alone would give 171 and leave one pixel
        // open.
        view->setGeometry(x, 0, ruler.timeToPixel(start + length) - x, row->height());
        view->setDelegate(this);
        view->setClipType(clipType);
        view->setTrackType(row->trackType());
        view->setStrName(name);
        // Counts over all rows, so the main track's clips must be added first for the index to be
        // their place on that track too.
        view->setClipIndex(_clips.size());
        view->setFocus(focus);
        // A child added to a parent that is already visible stays hidden until it is shown.
        view->show();
        _clips.append(view);
        // Hands over the whole list again, because each call replaces the one before.
        _tracks->setArrClipViews(_clips);
        return view;
    }

    // A drag ghost of `flagType` on row `rowIndex`, `width` pixels from `x`.
    void addGhost(int rowIndex, DragFlagView::FlagType flagType, int x, int width)
    {
        TrackView* row = _tracks->arrTrackViews().at(rowIndex);
        // The ghost is a child of the track area and not of the row, so it takes the row's y, and
        // the rows must have been laid out before.
        auto* ghost = new DragFlagView(_tracks);
        ghost->setDragFlagType(flagType);
        ghost->setTrackType(row->trackType());
        ghost->setGeometry(x, row->y(), width, row->height());
        ghost->show();
    }

private:
    void buildRows(bool empty)
    {
        show();  // the scroll areas take their sizes
        // Lets the layouts take effect; the widths and heights read below would otherwise still be
        // the initial ones.
        QApplication::processEvents();
        // The editor keeps room for its scroll bars; the gallery shows none.
        const int width = TimelineRuler::timelineRuler().timeToPixel(kTimelineLength) + _tracksArea->width();
        _tracks->resize(width, 10);
        // The rows need less than the 396 pixels shown, so the minimum height stretches the track
        // area, and likewise the heads, down to the bottom edge.
        _tracks->setMinHeight(_tracksArea->height());
        _heads->setMinHeight(_headsArea->height());
        _ruler->resize(width, kRulerHeight);
        QList<TrackView*> rows;
        int pipIndex = 0;
        for (const Row& entry : kRows) {
            auto* row = new TrackView;
            row->setTrackType(entry.type);
            // The two picture-in-picture rows get the indices 0 and 1; each other type has a
            // single row with index 0.
            row->setTrackIndex(entry.type == TrackType::PIP ? pipIndex++ : 0);
            row->resize(width, rowHeight(entry.type));
            // An empty timeline shows only the video, picture-in-picture and music rows.
            if (empty && entry.type != TrackType::Video && entry.type != TrackType::PIP
                && entry.type != TrackType::Music)
                row->hide();
            rows.append(row);
        }
        _tracks->setArrTrackViews(rows);
        layOut();
        _ruler->setCurrentTime(kPlayhead);
        // One pixel to the left, because the middle of the 3-pixel line marks the time.
        _tracks->seekPositionView()->move(TimelineRuler::timelineRuler().timeToPixel(kPlayhead) - 1, 0);
    }

    // Lays out the rows and then makes a fresh set of heads to match. Runs once from buildRows and
    // again whenever the track area asks for it.
    void layOut()
    {
        _tracks->flushViews();
        // One head per shown row, with the icon of the row's track type.
        QList<MarkTrackView*> heads;
        const QList<TrackView*> rows = _tracks->arrTrackViews();
        // Counts hidden rows too, since i is also the index of the icon in kRows.
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i]->isHidden())
                continue;
            auto* head = new MarkTrackView;
            head->resize(kHeadsWidth, rows[i]->height());
            head->setImage(SlicesManager::defaultManager().sliceNamed(kRows[i].icon, "mainform"));
            heads.append(head);
        }
        _heads->setArrMarkTrackViews(heads);
        _heads->flushViews();
    }

    // All clip views in the order they were added, moving ones included; the rows own them.
    QList<ClipView*> _clips;
    bool _moving = false;
    ScaleAndVernierView* _ruler = nullptr;
    QScrollArea* _rulerArea = nullptr;
    MarkTimelineView* _heads = nullptr;
    QScrollArea* _headsArea = nullptr;
    TimelineView* _tracks = nullptr;
    QScrollArea* _tracksArea = nullptr;
};

// Clips of every type, selected and not, with marks, transitions and, when asked, a trim under
// way.
void fillWithClips(TimelineScene& scene, bool trimming)
{
    auto* first = scene.addClip<VideoClipView>(0, ClipType::Video, 0, 10000, QStringLiteral("Beach walk.mp4"), false);
    first->setImgThumb(thumbnail(QColor(0x5A, 0x9B, 0xD8)));
    first->setCanDetachAudio(true);
    auto* transition = new TransitionView;
    transition->setDelegate(&scene);
    const int transitionWidth = TimelineRuler::timelineRuler().timeToPixel(2000);
    // Covers the last two seconds of the clip at the full height of the video row: with a clip of
    // 300 pixels and a transition of 60 it starts at x 240.
    transition->setGeometry(first->width() - transitionWidth, 0, transitionWidth, 69);
    first->setTransitionView(transition);

    auto* second = scene.addClip<VideoClipView>(0, ClipType::Video, 10000, 12000,
                                                QStringLiteral("Harbour at dusk, muted.mov"), true);
    second->setImgThumb(thumbnail(QColor(0xD8, 0x7A, 0x5A)));
    second->setCanDetachAudio(true);
    // Tells the clip how much of its beginning belongs to the transition of the clip before it.
    second->setPreTransitionWidth(transitionWidth);
    second->setMotionFlag(true);
    auto* selected = new TransitionView;
    selected->setDelegate(&scene);
    selected->setGeometry(second->width() - transitionWidth, 0, transitionWidth, 69);
    second->setTransitionView(selected);

    auto* photo =
        scene.addClip<VideoClipView>(0, ClipType::Image, 22000, 5000, QStringLiteral("Lighthouse.jpg"), false);
    photo->setImgThumb(thumbnail(QColor(0x8A, 0x9B, 0xB8)));
    photo->setPreTransitionWidth(transitionWidth);
    photo->setMotionFlag(true);
    // This clip of 1.5 s and the next one with its overlong name show how a clip view copes when
    // its content does not fit.
    auto* narrow = scene.addClip<VideoClipView>(0, ClipType::Image, 27000, 1500, QStringLiteral("Narrow.jpg"), false);
    narrow->setImgThumb(thumbnail(QColor(0x6A, 0x6A, 0x9B)));
    auto* last = scene.addClip<VideoClipView>(0, ClipType::Video, 28500, 20000,
                                              QStringLiteral("A very long clip name that does not fit.mp4"), false);
    last->setImgThumb(thumbnail(QColor(0x4A, 0xB8, 0x9B)));
    // The selected clip's transition is selected instead of the clip.
    second->setFocus(false);
    selected->setFocus(true);

    scene.addClip(1, ClipType::Effect, 3000, 9000, QStringLiteral("Old film"), false);
    scene.addClip(1, ClipType::Effect, 14000, 6000, QStringLiteral("Blur"), true);
    auto* pip = scene.addClip(2, ClipType::PIPVideo, 5000, 12000, QStringLiteral("Frame overlay"), false);
    pip->setImgThumb(thumbnail(QColor(0xB8, 0x8A, 0xC8)));
    auto* pipFocused = scene.addClip(3, ClipType::PIPImage, 9000, 8000, QStringLiteral("Moving sticker"), true);
    pipFocused->setImgThumb(thumbnail(QColor(0xC8, 0xB8, 0x6A)));
    pipFocused->setMotionFlag(true);
    scene.addClip(4, ClipType::Title, 1000, 7000, QStringLiteral("Opening title"), false);
    scene.addClip(4, ClipType::Title, 20000, 5000, QStringLiteral("Credits"), true);
    scene.addClip(5, ClipType::Audio, 0, 22000, QStringLiteral("Beach walk (sound)"), false);
    scene.addClip(6, ClipType::Record, 4000, 8000, QStringLiteral("Voice 1"), true);
    scene.addClip(7, ClipType::Music, 0, 40000, QStringLiteral("Theme.mp3"), false);

    if (!trimming)
        return;
    // A trim of the music's end under way.
    ClipView* music = scene.tracks().arrClipViews().last();
    // Set before the drag, which pulls the end 43 pixels to the right, from width - 3 to width +
    // 40, and so stays within these 200.
    music->setMaxRigthTrimPixel(200);
    music->setFocus(true);
    // Hover, press and drag go straight to the clip view in its own coordinates. No release
    // follows, so the picture shows the trim still going on.
    music->mouseMovedAction(QPoint(music->width() - 3, 10));
    music->mouseDownAction(QPoint(music->width() - 3, 10), 1, Qt::NoModifier);
    music->mouseDraggedAction(QPoint(music->width() + 40, 10));
}

// The first view with exactly this name, or null. main dereferences the result, so it has to ask
// for names that fillWithClips gives, and before a move takes the selected clips out of this list.
ClipView* clipNamed(TimelineView& tracks, const QString& name)
{
    for (ClipView* view : tracks.arrClipViews()) {
        if (view->strName() == name)
            return view;
    }
    return nullptr;
}

// The middle of a clip view in the track area's coordinates.
QPoint middleOf(const ClipView& view)
{
    // The clip's geometry is relative to its row, and the row's position is relative to the track
    // area; the sum gives the point that events need.
    return view.geometry().center() + view.parentWidget()->pos();
}

void sendMouse(TimelineView& tracks, QEvent::Type type, const QPoint& point)
{
    QMouseEvent event(type, QPointF(point), tracks.mapToGlobal(QPointF(point)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&tracks, &event);
}

// Drags `data` over the track area to `point` (entering there).
void dragOver(TimelineView& tracks, const QMimeData& data, const QPoint& point)
{
    // Qt lets an enter event precede the moves, so both are sent. Neither a leave nor a drop
    // follows, which keeps the ghosts in place for the picture. The events only point to `data`,
    // so it must outlive them.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tracks, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tracks, &move);
}

// Sets two separate kinds: `kind` for the engine and `type` for the library. The intro, for one,
// is an effect to the engine and an IntroCredit in the library.
std::shared_ptr<CommonResource> libraryItem(const char* name, int32_t kind, ResourceType type)
{
    engine::MediaResource::Description description;
    description.kind = kind;
    description.name = QString::fromLatin1(name);
    auto item = CommonResource::resourceWithPointer(makeCom<engine::MediaResource>(description).get());
    item->setType(type);
    return item;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ApplicationLook::install();
    if (argc < 2) {
        std::fprintf(stderr, "usage: timeline_gallery <output folder>\n");
        // Wrong usage returns 2, while missing skins or a picture that could not be saved return
        // 1.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // save does not create folders, so the path is made here; one that exists already is fine.
    QDir().mkpath(folder);
    // Has to come before the first scene, whose backdrops and head icons are looked up in these
    // slices by name.
    if (!SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle())) {
        std::fprintf(stderr, "the skin slices did not load\n");
        return 1;
    }

    bool ok = true;
    {
        TimelineScene scene(380, true);
        ok &= save(scene, folder, QStringLiteral("timeline-empty"));
    }
    for (const int zoom : {0, 380, 780}) {
        TimelineScene scene(zoom, false);
        TimelineView& tracks = scene.tracks();
        // A bare clip view in the list is enough to keep the hint for an empty timeline out of the
        // picture.
        tracks.setArrClipViews({new ClipView(tracks.arrTrackViews().first())});
        tracks.flushViews();
        scene.addGhost(0, DragFlagView::MoveFlag, 300, 120);
        scene.addGhost(2, DragFlagView::TrimFlag, 40, 12);
        scene.addGhost(5, DragFlagView::MoveFlag, 500, 90);
        // Starts the record bar on the record row at the playhead; the next call makes it 140
        // pixels wide.
        tracks.startAudioRecord();
        tracks.audioRecordProcessChanging(140);
        tracks.setDraggingRect(QRect(620, 30, 180, 150));
        // Pads the zoom to three digits, so zoom 0 gives timeline-zoom-000 and the files sort by
        // zoom.
        ok &= save(scene, folder, QStringLiteral("timeline-zoom-%1").arg(zoom, 3, 10, QLatin1Char('0')));
    }
    {
        TimelineScene scene(330, false);
        fillWithClips(scene, true);
        ok &= save(scene, folder, QStringLiteral("timeline-clips"));
    }
    {
        // The effect "Blur" and the title "Credits" moved 4 s later, held over the track area.
        TimelineScene scene(330, false);
        fillWithClips(scene, false);
        TimelineView& tracks = scene.tracks();
        // fillWithClips leaves other clips selected, such as "Moving sticker" and "Voice 1", which
        // would move along.
        for (ClipView* view : tracks.arrClipViews())
            view->setFocus(view->strName() == "Blur" || view->strName() == "Credits");
        const QPoint start = middleOf(*clipNamed(tracks, QStringLiteral("Blur")));
        const int shift = TimelineRuler::timelineRuler().timeToPixel(4000);
        sendMouse(tracks, QEvent::MouseButtonPress, start);
        // A short move precedes the long one, as in a real drag. The 3 pixels down in the next
        // line stay within the 26-pixel effect row.
        sendMouse(tracks, QEvent::MouseMove, start + QPoint(4, 0));
        sendMouse(tracks, QEvent::MouseMove, start + QPoint(shift, 3));
        ok &= save(scene, folder, QStringLiteral("timeline-move"));
    }
    {
        // A rubber band from the empty space after the clips up over four rows.
        TimelineScene scene(330, false);
        fillWithClips(scene, false);
        TimelineView& tracks = scene.tracks();
        const int x = TimelineRuler::timelineRuler().timeToPixel(30000);
        // y 190 lies on the second picture-in-picture row (160 to 218), whose one clip ends at 17
        // s, so the press at 30 s hits no clip. The drag up to y 40 ends on the video row and
        // crosses the effect row and the first picture-in-picture row on its way.
        sendMouse(tracks, QEvent::MouseButtonPress, QPoint(x, 190));
        sendMouse(tracks, QEvent::MouseMove, QPoint(x - 260, 40));
        ok &= save(scene, folder, QStringLiteral("timeline-band"));
    }
    {
        // An intro dragged over a picture-in-picture row: a ghost at the main track's end and
        // one on the title row, which the drag shows.
        TimelineScene scene(330, true);
        // Gives the main track an end, at 9 s, for the ghost to stand at.
        scene.addClip<VideoClipView>(0, ClipType::Video, 0, 9000, QStringLiteral("Beach walk.mp4"), false);
        const auto intro = libraryItem("Opening", NLE_RESOURCE_EFFECT, ResourceType::IntroCredit);
        const std::unique_ptr<QMimeData> data(ResourceDragData::mimeDataWithResources({intro}));
        // With the effect row hidden, the first picture-in-picture row lies at y 72 to 130, so y
        // 110 is on it; 15 s is past the only clip.
        dragOver(scene.tracks(), *data, QPoint(TimelineRuler::timelineRuler().timeToPixel(15000), 110));
        ok &= save(scene, folder, QStringLiteral("timeline-drop-intro"));
    }
    {
        // A transition dragged over the photo "Lighthouse.jpg": its ghost at the photo's end.
        TimelineScene scene(330, false);
        fillWithClips(scene, false);
        TimelineView& tracks = scene.tracks();
        const auto fade = libraryItem("Fade", NLE_RESOURCE_TRANSITION, ResourceType::Transition);
        const std::unique_ptr<QMimeData> data(ResourceDragData::mimeDataWithResources({fade}));
        // The photo runs from 22 to 27 s and has no transition of its own yet.
        dragOver(tracks, *data, middleOf(*clipNamed(tracks, QStringLiteral("Lighthouse.jpg"))));
        ok &= save(scene, folder, QStringLiteral("timeline-drop-transition"));
    }
    // Runs last, when the scenes above are gone, since the controllers set a scale of their own.
    ok &= saveControllerScenes(folder);
    return ok ? 0 : 1;
}
