// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery pages of the link labels and text controls, the themed panels and overlays, and
// the custom cursors.

#include "GalleryPage.h"
#include "GalleryPages.h"
#include "model/skins/SlicesManager.h"
#include "toolkit/ATBorderView.h"
#include "toolkit/BackImageView.h"
#include "toolkit/BackgroundScrollView.h"
#include "toolkit/CustomBackView.h"
#include "toolkit/CustomTextView.h"
#include "toolkit/DisableMouseActionImageView.h"
#include "toolkit/DisableMouseActionView.h"
#include "toolkit/EditBackgroundView.h"
#include "toolkit/GenEditBox.h"
#include "toolkit/GenEditViewWhiteLableField.h"
#include "toolkit/MySeparatorLine.h"
#include "toolkit/PlayControlBarBackgroundView.h"
#include "toolkit/ResourceBackgroundViewEX.h"
#include "toolkit/TQNumberFormatter.h"
#include "toolkit/UrlLabel.h"
#include "toolkit/UrlTextField.h"
#include "toolkit/VECustomCursor.h"
#include "toolkit/VMScrollView.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using State = GalleryState;

namespace {

// Builds three pages: link and text controls, themed panels with overlays, and cursors. Most
// factories create a widget, fix its size and fill in sample content; the pages hand them to
// addRow(), which calls them at once, while states such as Focused wait for applyStates(). Cursors
// have no widget of their own, so CursorSample paints an enlarged picture of one and also wears it
// as its live cursor. Rows that show a single factory in several states use the shorter addRow()
// overload, and the others list cells with their own captions.
template <typename Widget>
Widget* sized(Widget* widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

// The width is fixed whatever the text needs, so a long address can be made to overflow on
// purpose.
UrlLabel* urlLabel(const QString& text, int width)
{
    auto* label = sized(new UrlLabel, width, 20);
    label->setStringValue(text);
    return label;
}

// A cursor's picture three times its size, its hot spot marked with a red cross; the cursor
// itself is shown over the sample, to be tried with the mouse.
class CursorSample : public QWidget {
public:
    // Expects a cursor made from a pixmap. A standard shape has a null pixmap, which would leave a
    // sample of only 2 x 2 px.
    explicit CursorSample(const QCursor& cursor) : _cursor(cursor)
    {
        const QSize size = _cursor.pixmap().deviceIndependentSize().toSize();
        // Adds a 1 px border on each side: a 32 x 32 cursor gives a 98 x 98 sample. The size is
        // device independent, so a high-resolution pixmap does not enlarge the sample.
        setFixedSize(size * kScale + QSize(2, 2));
        setCursor(_cursor);
        setToolTip(QStringLiteral("hot spot %1, %2").arg(_cursor.hotSpot().x()).arg(_cursor.hotSpot().y()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x3F, 0x45, 0x50));
        // Without smoothing the enlarged pixels keep hard edges, so the hot spot can be judged
        // against them.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QPixmap picture = _cursor.pixmap();
        // The source rectangle is in the pixmap's own pixels, so the whole picture is drawn
        // whatever its pixel ratio. The target leaves out the 1 px border.
        painter.drawPixmap(QRectF(1, 1, width() - 2, height() - 2), picture, QRectF(picture.rect()));
        // Applies the same scale and border as the picture: a hot spot at (5, 7) is marked at (16,
        // 22), the top left corner of that enlarged pixel.
        const QPointF hot = QPointF(_cursor.hotSpot()) * kScale + QPointF(1, 1);
        painter.setPen(QPen(QColor(0xFF, 0x3B, 0x30), 1));
        // The arms reach 6 px each way; for a hot spot near the edge the widget clips them.
        painter.drawLine(hot - QPointF(6, 0), hot + QPointF(6, 0));
        painter.drawLine(hot - QPointF(0, 6), hot + QPointF(0, 6));
    }

private:
    // The heading of the cursors page states this factor in words, so the two must change
    // together.
    static constexpr int kScale = 3;
    QCursor _cursor;
};

GalleryCell cursorCell(const std::function<QCursor()>& make, const QString& caption)
{
    // Copies make into the factory, which outlives this call. The cursor is created only when
    // addRow() builds the cell.
    return {[make] { return new CursorSample(make()); }, State::Normal, caption};
}

// A button under an input-blocking overlay: it shows, but takes no click or hover.
QWidget* coveredButton()
{
    auto* area = sized(new QWidget, 140, 40);
    auto* button = new QPushButton(QStringLiteral("Covered"), area);
    // Fills the whole area, so there is no spot in the cell where the overlay has nothing to
    // block.
    button->setGeometry(0, 0, 140, 40);
    (new DisableMouseActionView)->coverArea(area);
    return area;
}

// A panel of labels inside a box, as an editor lays them out.
QWidget* labelsInABox()
{
    // The layout is installed on the box, so adding the labels makes the box their parent and
    // owner.
    auto* box = sized(new GenEditBox, 220, 64);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new GenEditViewWhiteLableField(QStringLiteral("Brightness")));
    layout->addWidget(new GenEditViewWhiteLableField(QStringLiteral("Contrast")));
    return box;
}

QWidget* scrollingList()
{
    // The 200 px list is taller than the 80 px view, so it has to scroll vertically. Its width of
    // 140 leaves 20 of the 160 px beside it for a scroll bar.
    auto* scroll = sized(new VMScrollView, 160, 80);
    auto* list = sized(new BackgroundScrollView, 140, 200);
    scroll->setWidget(list);
    return scroll;
}

}  // namespace

GalleryPage* linkAndTextControlsPage()
{
    auto* page = new GalleryPage(QStringLiteral("Link labels and small text controls"));
    // One factory is called three times, so each state has a label of its own and disabling one
    // leaves the others alone.
    page->addRow(QStringLiteral("UrlLabel"),
                 [] { return urlLabel(QStringLiteral("https://example.com/support"), 280); },
                 {State::Normal, State::Disabled, State::Focused});
    // The longer address gets 180 px where the row above has 280, which forces the label to
    // shorten it.
    page->addRow(
        QStringLiteral("UrlLabel, long"),
        {{[] { return urlLabel(QStringLiteral("https://example.com/a/rather/long/address/of/a/help/page"), 180); },
          State::Normal, "cut in the middle"}});
    // Hover is included because a link may look different under the pointer; apply() sends the
    // field an enter event for it.
    page->addRow(QStringLiteral("UrlTextField"),
                 [] {
                     auto* field = sized(new UrlTextField, 160, 20);
                     field->setLinkString(
                         {.link = QStringLiteral("https://example.com"), .title = QStringLiteral("Visit our website")});
                     return field;
                 },
                 {State::Normal, State::Hover, State::Focused});
    page->addRow(QStringLiteral("TQNumberFormatter"), {{[] {
                                                            auto* field = sized(new QLineEdit, 100, 24);
                                                            // The field is the validator's parent and deletes
                                                            // it; setValidator() alone does not take ownership.
                                                            field->setValidator(new TQNumberFormatter(field));
                                                            // QLineEdit does not validate text set from code, so
                                                            // the sample appears whatever the validator thinks
                                                            // of it. The validator acts on what is typed into
                                                            // the field.
                                                            field->setText(QStringLiteral("-25"));
                                                            return field;
                                                        },
                                                        State::Normal, "in a line edit"}});
    // The empty caption makes addRow() fall back to the state's name, "normal".
    page->addRow(QStringLiteral("CustomTextView"),
                 {{[] {
                       auto* view = sized(new CustomTextView, 220, 60);
                       view->setPlainText(QStringLiteral("A text view without a context menu."));
                       return view;
                   },
                   State::Normal,
                   {}}});
    page->addRow(QStringLiteral("CustomBackView"),
                 {{[] { return sized(new CustomBackView, 160, 60); }, State::Normal, {}}});
    return page;
}

GalleryPage* themedPanelsPage()
{
    auto* page = new GalleryPage(QStringLiteral("Themed panels, labels and input-blocking overlays"));
    page->addRow(QStringLiteral("MySeparatorLine"),
                 {{[] { return sized(new MySeparatorLine, 200, 12); }, State::Normal, {}}});
    page->addRow(QStringLiteral("EditBackgroundView"),
                 {{[] { return sized(new EditBackgroundView, 160, 60); }, State::Normal, "square top, round bottom"}});
    page->addRow(QStringLiteral("BackImageView"),
                 {{[] { return sized(new BackImageView, 120, 60); }, State::Normal, "the canvas colour"}});
    // Shows the same background by itself and as scrolled content, where only part of it is
    // visible at a time.
    page->addRow(QStringLiteral("BackgroundScrollView, VMScrollView"),
                 {{[] { return sized(new BackgroundScrollView, 160, 60); }, State::Normal, "alone"},
                  {scrollingList, State::Normal, "in a scroll view"}});
    // The first bar never has setBackImage() called and so shows the look without a picture; the
    // second differs only in that call.
    page->addRow(QStringLiteral("PlayControlBarBackgroundView"),
                 {{[] { return sized(new PlayControlBarBackgroundView, 200, 36); }, State::Normal, "no picture"},
                  {[] {
                       auto* bar = sized(new PlayControlBarBackgroundView, 200, 36);
                       bar->setBackImage(SlicesManager::defaultManager().sliceNamed(
                           QStringLiteral("player_controlbar_background"), QStringLiteral("mainform")));
                       return bar;
                   },
                   State::Normal, "with a picture"}});
    page->addRow(QStringLiteral("ATBorderView"),
                 {{[] { return sized(new ATBorderView, 160, 70); }, State::Normal, {}}});
    page->addRow(QStringLiteral("ResourceBackgroundViewEX"),
                 {{[] { return sized(new ResourceBackgroundViewEX, 100, 40); }, State::Normal, "default"},
                  {[] {
                       auto* view = sized(new ResourceBackgroundViewEX, 100, 40);
                       view->setDrawColor(QColor(0x3B, 0x8E, 0xEA));
                       return view;
                   },
                   State::Normal, "coloured"}});
    // The same factory fills both cells. For the second, addRow() switches the strings table
    // before calling it and back afterwards, so only text looked up during construction can
    // differ.
    page->addRow(QStringLiteral("GenEditBox, GenEditViewWhiteLableField"),
                 {{labelsInABox, State::Normal, {}}, {labelsInABox, State::Translated, {}}});
    // The state is Normal, so applyStates() sends no click or hover; the blocking is there to be
    // tried with the mouse.
    page->addRow(QStringLiteral("DisableMouseActionView"),
                 {{coveredButton, State::Normal, "over a button: no click or hover reaches it"}});
    // Has no sized() call, unlike the panels above, so the size is left to the widget and its
    // layout.
    page->addRow(QStringLiteral("DisableMouseActionImageView"),
                 {{[] {
                       auto* image = new DisableMouseActionImageView;
                       image->setPixmap(SlicesManager::defaultManager().sliceNamed(
                           QStringLiteral("player_PlayBtn_normal"), QStringLiteral("mainform")));
                       return image;
                   },
                   State::Normal, "clicks do nothing"}});
    return page;
}

GalleryPage* cursorsPage()
{
    auto* page = new GalleryPage(QStringLiteral("Custom cursors (three times their size, hot spot in red)"));
    // These functions take no arguments and are passed as they are; cursorCell() wraps each in a
    // sample.
    page->addRow(QStringLiteral("Move, rotate, pick a colour"),
                 {cursorCell(VECustomCursor::dragMoveCursor, "dragMove"),
                  cursorCell(VECustomCursor::rotateCursor, "rotate"),
                  cursorCell(VECustomCursor::absorbColorCursor, "absorbColor")});
    // Each caption names two opposite edges or corners, as one picture serves both directions of a
    // resize.
    page->addRow(QStringLiteral("Resize"),
                 {cursorCell(VECustomCursor::leftResizeCursor, "left, right"),
                  cursorCell(VECustomCursor::topResizeCursor, "top, bottom"),
                  cursorCell(VECustomCursor::leftTopResizeCursor, "left top, right bottom"),
                  cursorCell(VECustomCursor::leftBottomResizeCursor, "left bottom, right top")});
    // These functions take an angle, so a lambda binds it for cursorCell(). The angles include a
    // negative one and a half turn, which shows whether the hot spot still sits on the picture
    // after turning.
    page->addRow(QStringLiteral("Stretch, turned"),
                 {cursorCell([] { return VECustomCursor::leftStretchCursorWithAngle(30); }, "left 30°"),
                  cursorCell([] { return VECustomCursor::topStretchCursorWithAngle(45); }, "top 45°"),
                  cursorCell([] { return VECustomCursor::topStretchCursorWithAngle(180); }, "top 180°"),
                  cursorCell([] { return VECustomCursor::leftTopStretchCursorWithAngle(-20); }, "left top −20°"),
                  cursorCell([] { return VECustomCursor::leftBottomStretchCursorWithAngle(60); }, "left bottom 60°")});
    return page;
}
