// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class ExportTypeListDelegate;
class QAbstractScrollArea;

// A profile row of an export page's floating list, and the column that holds the rows: a row
// draws its profile's picture, name and description lines, a highlight while the pointer is
// over it and a mark while it is the chosen profile; the column (no row data) draws nothing
// and follows the pointer in strips 6 points tall, telling the delegate where it is, and keeps
// its rows as wide as itself. A click on a row sends the row's index.
class ExportTypeListView : public QWidget {
    Q_OBJECT
public:
    explicit ExportTypeListView(const QRect& frame, QWidget* parent = nullptr);

    static constexpr int kRowWidth = 298;
    static constexpr int kStripHeight = 6;
    // A view this tall or taller is a column and ignores clicks.
    static constexpr int kColumnMinHeight = 100;
    static const QColor& highlightColor();
    static const QColor& chosenColor();

    void setListData(const QVariantMap& row, int index);
    const QVariantMap& listData() const { return _dicListData; }
    int index() const { return _nIndex; }

    void setChoosed(bool chosen);
    bool isChoosed() const { return _bChoosed; }
    void setShowBlueGround(bool highlight);
    bool isShowBlueGround() const { return _bShowBlueGround; }
    void setIsRightTag(bool right);
    bool isRightTag() const { return _bIsRightTag; }
    void setShowSonList(bool show);
    bool isShowSonList() const { return _bShowSonList; }

    // Follows the pointer over `height` points in strips (height / 6 + 1 of them, the first
    // 5 points above the bottom); `scroll` is the scroll area around the column (none for the
    // sub-list).
    void setTrackingRect(int height, QAbstractScrollArea* scroll);
    int trackingStripCount() const { return _nStripCount; }

    ExportTypeListDelegate* delegate() const { return _delegate; }
    void setDelegate(ExportTypeListDelegate* delegate) { _delegate = delegate; }

    // The index of the row under `y` (a height from the bottom of `rows`, a list of profile
    // rows with their "Hight"), counting up from the last row; -1 above the top.
    static int rowAtHeight(const QVariantList& rows, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A column makes its rows as wide as itself; a row cuts its texts to its new width.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Tells the delegate where the pointer is (`pos` in this view's coordinates).
    void mouseEntered(const QPoint& pos);
    int stripAt(const QPoint& pos) const;
    void drawTexts(QPainter& painter, int height);
    // The name and the description lines (through the strings table).
    QStringList lines() const;
    static QFont lineFont(qsizetype line);
    // The width the texts are cut to (in the middle).
    int textWidth() const;
    void updateToolTip();

    QVariantMap _dicListData;
    int _nIndex = 0;
    ExportTypeListDelegate* _delegate = nullptr;
    bool _bShowBlueGround = false;
    bool _bIsRightTag = false;
    bool _bChoosed = false;
    bool _bShowSonList = false;
    QAbstractScrollArea* _scrollView = nullptr;
    int _nStripCount = 0;
    int _nStripHeight = 0;  // the height the strips cover
    int _nCurrentStrip = -1;
};
