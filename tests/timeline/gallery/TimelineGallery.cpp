// Draws the timeline's views as the editor lays them out (ruler over the track area, heads
// column on the left) at several zooms and writes one PNG per scene into the folder given as
// the first argument. Run it under a display server (scripts/timeline-screenshots.sh) and
// look at the pictures.

#include "model/project/TimelineRuler.h"
#include "model/skins/SliceAssistant.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "timeline/ClipView.h"
#include "timeline/DragFlagView.h"
#include "timeline/MarkTimelineView.h"
#include "timeline/MarkTrackView.h"
#include "timeline/ScaleAndVernierView.h"
#include "timeline/ScaleAndVernierViewDelegate.h"
#include "timeline/SeekTimePositionView.h"
#include "timeline/TimelineView.h"
#include "timeline/TimelineViewDelegate.h"
#include "timeline/TrackView.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>

namespace {

constexpr qint64 kTimelineLength = 180000;  // three minutes
constexpr qint64 kPlayhead = 12000;
constexpr int kRulerHeight = 24;
constexpr int kHeadsWidth = 48;

struct Row {
    int type;
    const char* icon;
};

const Row kRows[] = {{0, "timeline-videotrack"}, {1, "timeline-effecttrack"}, {2, "timeline-piptrack"},
                     {2, "timeline-piptrack"},   {3, "timeline-titletrack"},  {4, "timeline-audiotrack"},
                     {5, "timeline-recordtrack"}, {6, "timeline-musictrack"}};

int rowHeight(int type)
{
    return type == 0 ? 69 : type == 2 ? 58 : 26;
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

QScrollArea* bareScrollArea(QWidget* document, QWidget* parent)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(document);
    document->setAutoFillBackground(false);  // the backdrop shows through
    return area;
}

// The timeline area without its controller: the gallery plays the controller's part.
class TimelineScene : public QWidget, public TimelineViewDelegate, public ScaleAndVernierViewDelegate {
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
        resize(1200, 420);

        _ruler->changeZoom(zoom);
        buildRows(empty);
    }

    void timelineViewScrolled(const QRect& visibleRect) override
    {
        _heads->scrollWheelWithTimeline(visibleRect);
        _rulerArea->horizontalScrollBar()->setValue(visibleRect.x());
    }
    void showTimelineNotReloadDates() override { layOut(); }
    std::optional<int> minOffSetDistOfVernierMoving() override
    {
        return std::max(1, TimelineRuler::timelineRuler().timeToPixel(40));
    }
    std::optional<qint64> maxVernierPosition() override { return kTimelineLength - 1; }

    TimelineView& tracks() { return *_tracks; }

    void addGhost(int rowIndex, int flagType, int x, int width)
    {
        TrackView* row = _tracks->arrTrackViews().at(rowIndex);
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
        QApplication::processEvents();
        // The editor keeps room for its scroll bars; the gallery shows none.
        const int width = TimelineRuler::timelineRuler().timeToPixel(kTimelineLength) + _tracksArea->width();
        _tracks->resize(width, 10);
        _tracks->setMinHeight(_tracksArea->height());
        _heads->setMinHeight(_headsArea->height());
        _ruler->resize(width, kRulerHeight);
        QList<TrackView*> rows;
        int pipIndex = 0;
        for (const Row& entry : kRows) {
            auto* row = new TrackView;
            row->setTrackType(entry.type);
            row->setTrackIndex(entry.type == 2 ? pipIndex++ : 0);
            row->resize(width, rowHeight(entry.type));
            // An empty timeline shows only the video, picture-in-picture and music rows.
            if (empty && entry.type != 0 && entry.type != 2 && entry.type != 6)
                row->hide();
            rows.append(row);
        }
        _tracks->setArrTrackViews(rows);
        layOut();
        _ruler->setCurrentTime(kPlayhead);
        _tracks->seekPositionView()->move(TimelineRuler::timelineRuler().timeToPixel(kPlayhead) - 1, 0);
    }

    void layOut()
    {
        _tracks->flushViews();
        // One head per shown row, with the icon of the row's track type.
        QList<MarkTrackView*> heads;
        const QList<TrackView*> rows = _tracks->arrTrackViews();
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

    ScaleAndVernierView* _ruler = nullptr;
    QScrollArea* _rulerArea = nullptr;
    MarkTimelineView* _heads = nullptr;
    QScrollArea* _headsArea = nullptr;
    TimelineView* _tracks = nullptr;
    QScrollArea* _tracksArea = nullptr;
};

bool save(QWidget& scene, const QString& folder, const QString& name)
{
    QApplication::processEvents();
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!scene.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: timeline_gallery <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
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
        tracks.setArrClipViews({new ClipView(tracks.arrTrackViews().first())});
        tracks.flushViews();
        scene.addGhost(0, DragFlagView::MoveFlag, 300, 120);
        scene.addGhost(2, DragFlagView::TrimFlag, 40, 12);
        scene.addGhost(5, DragFlagView::MoveFlag, 500, 90);
        tracks.startAudioRecord();
        tracks.audioRecordProcessChanging(140);
        tracks.setDraggingRect(QRect(620, 30, 180, 150));
        ok &= save(scene, folder, QStringLiteral("timeline-zoom-%1").arg(zoom, 3, 10, QLatin1Char('0')));
    }
    return ok ? 0 : 1;
}
