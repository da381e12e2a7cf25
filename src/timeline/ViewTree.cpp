// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ViewTree.h"

#include <QWidget>

// Moves widgets between parents without losing whether they were hidden on purpose. Discarding
// goes through setting aside, which parks the view in one hidden holder per window, made on first
// need and found again by its object name.
bool ViewTree::isHiddenView(const QWidget& view)
{
    return view.testAttribute(Qt::WA_WState_ExplicitShowHide) && view.testAttribute(Qt::WA_WState_Hidden);
}

void ViewTree::adopt(QWidget& parent, QWidget& child)
{
    if (child.parentWidget() == &parent)
        return;
    // Read before setParent(), which hides the child itself and would blur the answer.
    const bool hidden = isHiddenView(child);
    child.setParent(&parent);
    child.setVisible(!hidden);
}

void ViewTree::setAside(QWidget& view)
{
    // This counts as hiding on purpose, so a later adopt() keeps the view hidden until something
    // shows it.
    view.hide();
    QWidget* window = view.window();
    // A top-level view cannot go into a holder inside itself, so hiding is all it gets.
    if (window == &view)
        return;
    static const QString kHolder = QStringLiteral("viewsSetAside");
    auto* holder = window->findChild<QWidget*>(kHolder, Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QWidget(window);
        holder->setObjectName(kHolder);
        holder->hide();
    }
    if (view.parentWidget() != holder)
        view.setParent(holder);
}

void ViewTree::discard(QWidget* view)
{
    if (!view)
        return;
    setAside(*view);
    view->deleteLater();
}
