// SPDX-License-Identifier: GPL-3.0-or-later
#include "timeline/ViewTree.h"

#include <QWidget>

bool ViewTree::isHiddenView(const QWidget& view)
{
    return view.testAttribute(Qt::WA_WState_ExplicitShowHide) && view.testAttribute(Qt::WA_WState_Hidden);
}

void ViewTree::adopt(QWidget& parent, QWidget& child)
{
    if (child.parentWidget() == &parent)
        return;
    const bool hidden = isHiddenView(child);
    child.setParent(&parent);
    child.setVisible(!hidden);
}

void ViewTree::discard(QWidget* view)
{
    if (!view)
        return;
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}
