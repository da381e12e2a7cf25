// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/KZTabView.h"

#include "toolkit/KZTabViewButton.h"
#include "toolkit/KZTabViewDataSource.h"
#include "toolkit/KZTabViewDelegate.h"

#include <QEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <algorithm>

namespace {

// Keeps one list of tabs, each a button, a page and the data source's index, and derives every
// frame from that list, the open index and the view's size. Selection settles any running
// animation, changes the open index, then either places the views at once through layOutViews or
// slides them there through animateTo, which ends in layOutViews too. Since the frame methods read
// the open index, it must be changed before they are called. Page resizes reach the delegate
// through an event filter installed on each page.
constexpr int kAnimationDuration = 200;  // milliseconds
const QColor kBackground(121, 121, 121);

void logMissingDataSource()
{
    qWarning("Please set DataSource for KZTabView!");
}

}  // namespace

KZTabView::KZTabView(QWidget* parent) : QWidget(parent) {}

KZTabView::~KZTabView()
{
    // The pages are held by QPointer, so one destroyed elsewhere reads as null in the loop below.
    finishAnimation();
    for (const Tab& tab : std::as_const(_tabs)) {
        if (tab.page)
            tab.page->removeEventFilter(this);
    }
}

void KZTabView::setImgBackground(const QPixmap& image)
{
    _imgBackground = image;
    update();
}

void KZTabView::initViews()
{
    if (!_dataSource) {
        logMissingDataSource();
        return;
    }
    const int count = _dataSource->numberOfViewsInTabView(this);
    for (int index = 0; index < count; ++index) {
        QWidget* page = _dataSource->tabViewViewAtIndex(this, index);
        // A skipped page makes positions and indexes differ: with pages at 0 and 2 but none at 1,
        // the tab at position 1 has index 2. Frames are worked out from positions; callers and the
        // data source use indexes.
        if (!page)
            continue;
        auto* button = new KZTabViewButton(_dataSource->tabViewTitleAtIndex(this, index), this);
        connect(button, &KZTabViewButton::clicked, this, &KZTabView::clickTabTitleButton);
        button->show();
        // Reparenting hides a widget, so layOutViews has to show the open page afterwards. A page
        // kept from an earlier build is already a child and skips this.
        if (page->parentWidget() != this)
            page->setParent(this);
        page->installEventFilter(this);
        _tabs.append({button, page, index});
    }
    _iCurrentViewIndex = _tabs.isEmpty() ? 0 : _tabs.first().index;
    markOpenButton();
    layOutViews();
}

void KZTabView::reInitData()
{
    // initViews only appends to the list, so the old tabs have to go first.
    takeDownViews();
    initViews();
}

void KZTabView::takeDownViews()
{
    // This must come before the hiding below, because settling an animation lays the views out and
    // shows the open page again.
    finishAnimation();
    for (const Tab& tab : std::as_const(_tabs)) {
        if (tab.page) {  // pages stay the tab view's children, out of sight, until given again
            tab.page->removeEventFilter(this);
            tab.page->hide();
        }
        tab.button->hide();
        tab.button->deleteLater();  // it may be the sender of the click being handled
    }
    _tabs.clear();
}

void KZTabView::reloadData()
{
    if (!_dataSource)
        return;
    // Only titles are refreshed; a changed number of pages needs reInitData.
    for (const Tab& tab : std::as_const(_tabs))
        tab.button->setTitle(_dataSource->tabViewTitleAtIndex(this, tab.index));
}

void KZTabView::selectTabViewAtIndex(int index)
{
    selectViewAtIndex(index, Animation::AskDataSource);
}

void KZTabView::selectTabViewAtIndex(int index, bool animate)
{
    selectViewAtIndex(index, animate ? Animation::Yes : Animation::No);
}

QList<KZTabViewButton*> KZTabView::titleButtons() const
{
    QList<KZTabViewButton*> buttons;
    for (const Tab& tab : _tabs)
        buttons.append(tab.button);
    return buttons;
}

bool KZTabView::isAnimating() const
{
    return _animation && _animation->state() == QAbstractAnimation::Running;
}

void KZTabView::clickTabTitleButton()
{
    // The sender is matched by its button, which yields the index even where skipped pages have
    // shifted the positions.
    const auto clicked =
        std::find_if(_tabs.begin(), _tabs.end(), [this](const Tab& tab) { return tab.button == sender(); });
    if (clicked != _tabs.end())
        selectViewAtIndex(clicked->index, Animation::AskDataSource);
}

int KZTabView::positionOfIndex(int index) const
{
    const auto found = std::find_if(_tabs.begin(), _tabs.end(), [index](const Tab& tab) { return tab.index == index; });
    return found == _tabs.end() ? -1 : int(found - _tabs.begin());
}

void KZTabView::selectViewAtIndex(int index, Animation animation)
{
    if (!_dataSource) {
        logMissingDataSource();
        return;
    }
    const int newPosition = positionOfIndex(index);
    if (newPosition < 0 || index == _iCurrentViewIndex)
        return;
    // The views settle while the old index is still current, so the next slide starts from the old
    // page's final frames.
    finishAnimation();
    const int oldIndex = _iCurrentViewIndex;
    const int oldPosition = positionOfIndex(oldIndex);
    const bool animate = animation == Animation::Yes
                         || (animation == Animation::AskDataSource && _dataSource->animatableForTabView(this));
    _iCurrentViewIndex = index;
    markOpenButton();
    if (animate && oldPosition >= 0)
        animateTo(oldPosition, newPosition);
    else
        layOutViews();
    // The delegate hears last, when the new index and button states are in place, though a slide
    // may still be running.
    if (_delegate)
        _delegate->tabViewDidChangeOldIndex(this, oldIndex, index);
}

void KZTabView::markOpenButton()
{
    for (const Tab& tab : std::as_const(_tabs))
        tab.button->setBExpanded(tab.index == _iCurrentViewIndex);
}

int KZTabView::openHeight() const
{
    return std::max(0, height() - kTitleHeight * int(_tabs.size()));
}

QRect KZTabView::buttonFrame(int position) const
{
    // Only buttons after the open page are pushed down by its height. With three tabs in a height
    // of 300 the open page gets 300 - 90 = 210; if the first is open, the buttons stand at 0, 240
    // and 270.
    const int below = position > positionOfIndex(_iCurrentViewIndex) ? openHeight() : 0;
    return QRect(1, kTitleHeight * position + below, width() - 1, kTitleHeight);
}

QRect KZTabView::pageFrame(int position) const
{
    const bool open = _tabs.at(position).index == _iCurrentViewIndex;
    // QRect::bottom() is y + height - 1, so the added 1 puts the page directly under its button.
    return QRect(1, buttonFrame(position).bottom() + 1, width() - 1, open ? openHeight() : 0);
}

void KZTabView::layOutViews()
{
    for (int position = 0; position < _tabs.size(); ++position) {
        const Tab& tab = _tabs.at(position);
        tab.button->setGeometry(buttonFrame(position));
        if (!tab.page)
            continue;
        tab.page->setGeometry(pageFrame(position));
        tab.page->setVisible(tab.index == _iCurrentViewIndex);
    }
}

// Expects the open index to be the new one already, as the end frames depend on it. With three
// tabs in a height of 300, going from the first to the last slides the buttons from 240 and 270 to
// 30 and 60, while the last page grows from y 300, height 0, to y 90, height 210.
void KZTabView::animateTo(int oldPosition, int newPosition)
{
    auto* group = new QParallelAnimationGroup(this);
    // Each view slides from where it stands now.
    const auto slide = [group](QWidget* view, const QRect& to) {
        auto* animation = new QPropertyAnimation(view, "geometry", group);
        animation->setDuration(kAnimationDuration);
        animation->setStartValue(view->geometry());
        animation->setEndValue(to);
        group->addAnimation(animation);
    };
    // The page that closes shrinks toward the side the opening page lies on.
    if (QWidget* closing = _tabs.at(oldPosition).page) {
        const QRect now = closing->geometry();
        // Opening a later page pulls the buttons up, so the closing page keeps its top; opening an
        // earlier one pushes them down, so it collapses onto its bottom edge.
        const int y = newPosition > oldPosition ? now.y() : now.bottom() + 1;
        slide(closing, QRect(now.x(), y, now.width(), 0));
    }
    // Only buttons after the upper of the two pages, up to and including the lower one's, change
    // place; the others already stand right.
    const int first = std::min(oldPosition, newPosition) + 1, last = std::max(oldPosition, newPosition);
    for (int position = first; position <= last; ++position) {
        KZTabViewButton* button = _tabs.at(position).button;
        slide(button, buttonFrame(position));
    }
    if (QWidget* opening = _tabs.at(newPosition).page) {
        const QRect button = _tabs.at(newPosition).button->geometry();
        // The page starts flat under its button's present place before it is shown, so it never
        // appears at an old size.
        opening->setGeometry(button.x(), button.bottom() + 1, width() - 1, 0);
        opening->show();
        slide(opening, pageFrame(newPosition));
    }
    // The closing page stays visible during the slide; this final layout hides it.
    connect(group, &QAbstractAnimation::finished, this, &KZTabView::layOutViews);
    _animation = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void KZTabView::finishAnimation()
{
    if (!isAnimating())
        return;
    _animation->stop();  // deletes it; the views go straight to their places
    // Stopping midway does not emit finished, so the connected layout would not run by itself.
    layOutViews();
}

void KZTabView::resizeEvent(QResizeEvent* event)
{
    // The slide's end frames were worked out for the old size. finishAnimation lays out only if
    // something was running, hence the call that follows.
    finishAnimation();
    layOutViews();
    QWidget::resizeEvent(event);
}

bool KZTabView::eventFilter(QObject* watched, QEvent* event)
{
    // Height changes during a slide arrive here too, so the delegate can be called many times for
    // one selection. The event itself still goes on to the page.
    if (event->type() == QEvent::Resize && _delegate)
        _delegate->tabViewDidChangeViewFrameHeightBigger(this, static_cast<QWidget*>(watched)->height());
    return QWidget::eventFilter(watched, event);
}

void KZTabView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (_imgBackground.isNull())
        painter.fillRect(rect(), kBackground);
    else
        painter.drawPixmap(QRectF(rect()), _imgBackground, QRectF(_imgBackground.rect()));
    // Buttons and pages start at x 1, so this column stays uncovered.
    painter.fillRect(QRect(0, 0, 1, height()), Qt::black);
}
