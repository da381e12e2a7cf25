// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class KZTabViewButton;
class KZTabViewDataSource;
class KZTabViewDelegate;
class QParallelAnimationGroup;

// A vertical accordion: a stack of 30-point title buttons, one per page, of which exactly one
// page is open and fills the height the buttons leave free (never less than 0). The buttons
// above the open page keep to the top, those below it to the bottom; a resize grows or
// shrinks only the open page. Clicking a title (or Space on a focused one) opens its page,
// with the buttons in between sliding over 0.2 s unless the data source says not to animate.
// Closed pages are hidden. Pages and titles come from the data source; the delegate hears of
// page changes and of page resizes. Buttons and pages sit at x 1, one point narrower than the
// view, over a grey background (or `imgBackground` stretched) with a black line down the
// left edge. Main thread only.
class KZTabView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 30;

    explicit KZTabView(QWidget* parent = nullptr);
    ~KZTabView() override;

    void setDataSource(KZTabViewDataSource* dataSource) { _dataSource = dataSource; }
    KZTabViewDataSource* dataSource() const { return _dataSource; }
    void setDelegate(KZTabViewDelegate* delegate) { _delegate = delegate; }
    KZTabViewDelegate* delegate() const { return _delegate; }
    void setImgBackground(const QPixmap& image);
    QPixmap imgBackground() const { return _imgBackground; }

    // Builds the title buttons and pages from the data source, the first page open; the owner
    // calls it once the data source is set. Without a data source it only logs.
    void initViews();
    // Takes down the buttons and pages and builds them again: the first page is open again.
    void reInitData();
    // Reads every title again into its button.
    void reloadData();
    // Opens page `index`, animated as the data source says, or as `animate` says. An index
    // without a page, or the open one, changes nothing.
    void selectTabViewAtIndex(int index);
    void selectTabViewAtIndex(int index, bool animate);
    int indexOfSelectedView() const { return _iCurrentViewIndex; }

    // The title buttons, top first.
    QList<KZTabViewButton*> titleButtons() const;
    bool isAnimating() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Animation { No, Yes, AskDataSource };
    struct Tab {
        KZTabViewButton* button;
        QPointer<QWidget> page;
        int index;  // the data source's index
    };

    void selectViewAtIndex(int index, Animation animation);
    void clickTabTitleButton();
    // Where the button and the page at `position` (in the button list) go with the present
    // page open; a closed page has height 0 under its button.
    QRect buttonFrame(int position) const;
    QRect pageFrame(int position) const;
    // The open page's height: what the buttons leave free, at least 0.
    int openHeight() const;
    int positionOfIndex(int index) const;
    void layOutViews();
    void animateTo(int oldPosition, int newPosition);
    void finishAnimation();
    void takeDownViews();
    void markOpenButton();

    KZTabViewDataSource* _dataSource = nullptr;
    KZTabViewDelegate* _delegate = nullptr;
    QList<Tab> _tabs;
    int _iCurrentViewIndex = 0;
    QPixmap _imgBackground;
    QPointer<QParallelAnimationGroup> _animation;
};
