// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportTypeListView.h"

#include "export/ExportTypeListDelegate.h"
#include "model/skins/SkinPicture.h"
#include "platform/Bundle.h"
#include "toolkit/BundleImage.h"
#include "toolkit/ToolkitDrawing.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Draws and tracks a floating profile list, with one class playing both the row and the column
// around it. A view that holds row data paints itself and passes pointer moves up to its parent,
// while a view without data divides its height into strips and reports to the delegate when the
// pointer enters another one. A press on a short view reaches the delegate as a row index. The
// highlight and the chosen mark are plain flags that the caller sets. Heights are counted from the
// bottom edge, so Qt's top-down positions are flipped before use.
const QString kText = QStringLiteral("Text");
const QString kImage = QStringLiteral("Image");
const QString kHight = QStringLiteral("Hight");
// The one row index that can carry the sub-list's arrow; the arrow also needs _bShowSonList.
constexpr int kSonListRow = 13;
// The texts start right of the picture and end before the sub-list's arrow, or the row's edge.
constexpr int kTextLeft = 50;
constexpr int kTextRight = 297;
// The same 257 is written out as the arrow's x in paintEvent, so the two have to change together.
constexpr int kArrowLeft = 257;
constexpr int kTextMargin = 4;

// Text colours over the list's dark panel, the light highlight and the chosen mark.
const QColor kName(0xE8, 0xEA, 0xED);
const QColor kLine(0x9A, 0xA0, 0xA9);
const QColor kOnHighlight(0x17, 0x19, 0x1D);
const QColor kOnChosen(0xFF, 0xFF, 0xFF);

// A row's picture by its bundle path ("export/format_mp4_icon.svg").
QPixmap rowPicture(const QString& name, qreal ratio)
{
    // An empty path becomes a null pixmap, which paintEvent tests before it draws.
    const QString path = platform::Bundle::mainBundle().pathForResource(name);
    return path.isEmpty() ? QPixmap() : renderSkinPicture(path, ratio);
}

}  // namespace

ExportTypeListView::ExportTypeListView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    // Rows pass pointer moves on to their column, which follows them in strips.
    setMouseTracking(true);
}

const QColor& ExportTypeListView::highlightColor()
{
    static const QColor colour = QColor::fromRgbF(0.7f, 0.8f, 0.7f, 1.0f);
    return colour;
}

const QColor& ExportTypeListView::chosenColor()
{
    static const QColor colour = QColor::fromRgbF(0.2f, 0.2f, 0.8f, 1.0f);
    return colour;
}

// Row data is what makes a view a row: mouseMoveEvent and paintEvent go by whether this map is
// empty. The index counts for the tool tip too, since row 13 may have less room for its texts.
void ExportTypeListView::setListData(const QVariantMap& row, int index)
{
    _dicListData = row;
    _nIndex = index;
    updateToolTip();
    update();
}

void ExportTypeListView::setChoosed(bool chosen)
{
    _bChoosed = chosen;
    repaint();
}

void ExportTypeListView::setShowBlueGround(bool highlight)
{
    _bShowBlueGround = highlight;
    repaint();
}

void ExportTypeListView::setIsRightTag(bool right)
{
    _bIsRightTag = right;
    repaint();
}

// In a row 298 wide the arrow cuts the text width of row 13 from 297 - 4 - 50 = 243 points to 257
// - 4 - 50 = 203, so a text may start or stop being cut and the tool tip has to follow.
void ExportTypeListView::setShowSonList(bool show)
{
    _bShowSonList = show;
    updateToolTip();
    repaint();
}

// A height of 100 gives 100 / 6 + 1 = 17 strips. Until this is called the count is 0, which
// mouseMoveEvent takes as not tracking. Forgetting the current strip makes the next move into any
// strip report again.
void ExportTypeListView::setTrackingRect(int height, QAbstractScrollArea* scroll)
{
    _scrollView = scroll;
    _nStripHeight = height;
    _nStripCount = height / kStripHeight + 1;
    _nCurrentStrip = -1;
}

// Adds up the heights from the last row until the sum passes `y`. The comparison is strict, so a
// shared edge belongs to the row above it: with three rows of 50, a `y` of 49 gives index 2, 50
// gives 1 and 150 gives -1. An empty list gives -1.
int ExportTypeListView::rowAtHeight(const QVariantList& rows, int y)
{
    int sum = 0;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        sum += rows.at(i).toMap().value(kHight).toInt();
        if (sum > y)
            return int(i);
    }
    return -1;
}

// The pointer's distance from the bottom picks the strip: in a column 200 tall, y = 190 is 10
// points up and in strip (10 - 5) / 6 = 0, y = 100 in strip 95 / 6 = 15.
int ExportTypeListView::stripAt(const QPoint& pos) const
{
    const int fromBottom = height() - pos.y();
    if (fromBottom < 5)
        return -1;
    const int strip = (fromBottom - 5) / kStripHeight;
    return strip < _nStripCount ? strip : -1;
}

void ExportTypeListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_dicListData.isEmpty() || _nStripCount == 0) {
        event->ignore();  // a row: its column follows the pointer
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int strip = stripAt(pos);
    // Reports once for each strip entered, not for each move. A position outside the strips is
    // stored as -1 without a report, so coming back to the same strip reports again.
    if (strip >= 0 && strip != _nCurrentStrip)
        mouseEntered(pos);
    _nCurrentStrip = strip;
}

void ExportTypeListView::leaveEvent(QEvent* event)
{
    _nCurrentStrip = -1;
    QWidget::leaveEvent(event);
}

void ExportTypeListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rows are the direct children; they keep their heights, and a row whose width changes renews
    // its own tool tip through its resizeEvent.
    for (ExportTypeListView* row : findChildren<ExportTypeListView*>(Qt::FindDirectChildrenOnly))
        row->resize(width(), row->height());
    updateToolTip();
}

void ExportTypeListView::mouseEntered(const QPoint& pos)
{
    if (!_delegate)
        return;
    const QWidget* top = window();
    const int inWindow = top->height() - mapTo(top, pos).y();
    // In a sub-list without a scroll area the height in the window stands in for the height in the
    // list.
    if (_bIsRightTag && !_scrollView) {
        _delegate->moveToItem(inWindow, std::nullopt);
        return;
    }
    // The pointer's height within the whole list, whatever the scroll position.
    _delegate->moveToItem(height() - pos.y(), inWindow);
}

void ExportTypeListView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // Height alone decides here, not the row data: a view 99 points tall sends its index, one 100
    // tall does not.
    if (height() >= kColumnMinHeight || !_delegate)
        return;
    // QWidget's own handler ignores the event, so without this the click would go on to the parent
    // widget.
    event->accept();
    _delegate->choosItem(_nIndex, _bIsRightTag);
}

void ExportTypeListView::paintEvent(QPaintEvent* event)
{
    if (_dicListData.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_bShowBlueGround)
        painter.fillRect(event->rect(), highlightColor());
    // Painted after the highlight and opaque, so a row that is both shows as chosen; drawTexts
    // ranks its colours the same way.
    if (_bChoosed)
        painter.fillRect(event->rect(), chosenColor());

    // The layout goes by the height in the row data, not the widget's, so the two have to agree
    // for the contents to sit in the middle.
    const int rowHeight = _dicListData.value(kHight).toInt();
    const QPixmap picture = rowPicture(_dicListData.value(kImage).toString(), devicePixelRatioF());
    if (!picture.isNull()) {
        const int pictureTop = (rowHeight - 35) / 2;  // whole pixels
        painter.drawPixmap(fromBottomLeft(QRectF(5, pictureTop, 35, 35), rowHeight), picture, QRectF(picture.rect()));
    }
    drawTexts(painter, rowHeight);

    if (_nIndex == kSonListRow && _bShowSonList) {
        const QPixmap arrow = BundleImage::imageNamed(QStringLiteral("sanjiao"), devicePixelRatioF());
        const int arrowTop = (rowHeight - 17) / 2;  // whole pixels
        painter.drawPixmap(fromBottomLeft(QRectF(257, arrowTop, 15, 15), rowHeight), arrow, QRectF(arrow.rect()));
    }
}

// The name at index 0 stays as it is written; each line below it is looked up with its own text as
// the key.
QStringList ExportTypeListView::lines() const
{
    QStringList texts = _dicListData.value(kText).toStringList();
    for (qsizetype i = 1; i < texts.size(); ++i)
        texts[i] = platform::LocalizedString(texts.at(i), texts.at(i));
    return texts;
}

QFont ExportTypeListView::lineFont(qsizetype line)
{
    return toolkitFont(QStringLiteral("Lucida Grande"), line == 0 ? 12 : 10);
}

int ExportTypeListView::textWidth() const
{
    const int right = _nIndex == kSonListRow && _bShowSonList ? kArrowLeft : std::min(kTextRight, width());
    return right - kTextMargin - kTextLeft;
}

// A text cut to fit the row shows the row's whole texts in its tool tip.
void ExportTypeListView::updateToolTip()
{
    const QStringList texts = lines();
    bool cut = false;
    // Measures with the same fonts and width that drawTexts uses to cut the texts.
    for (qsizetype i = 0; i < texts.size(); ++i)
        cut = cut || QFontMetrics(lineFont(i)).horizontalAdvance(texts.at(i)) > textWidth();
    setToolTip(cut ? texts.join(QLatin1Char('\n')) : QString());
}

void ExportTypeListView::drawTexts(QPainter& painter, int rowHeight)
{
    const QStringList texts = lines();
    const qsizetype n = texts.size();
    if (n == 0)
        return;
    // The height is shared in units: four for the name, three for each line below it.
    const qreal unit = (rowHeight - 12) / qreal(3 * n + 1);
    // With a row 60 high, a name and two lines, the unit is (60 - 12) / 10 = 4.8: each line gets
    // 14.4 points and the name 19.2, which fill the row between margins of 6.
    qreal y = 6;  // from the row's bottom, going up from the last line
    for (qsizetype i = n - 1; i >= 0; --i) {
        const qreal lineHeight = (i == 0 ? 4 : 3) * unit;
        const QRectF rect = fromBottomLeft(QRectF(kTextLeft, y, textWidth(), lineHeight), rowHeight);
        QColor colour = i == 0 ? kName : kLine;
        if (_bShowBlueGround && !_bChoosed)
            colour = kOnHighlight;
        if (_bChoosed)
            colour = kOnChosen;
        painter.setPen(colour);
        painter.setFont(lineFont(i));
        const QString text = painter.fontMetrics().elidedText(texts.at(i), Qt::ElideMiddle, textWidth());
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        y += lineHeight;
    }
}
