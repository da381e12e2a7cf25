// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

// One tile of a resource grid (VEResourceBrowserView): caption, thumbnail, favourite mark,
// tooltip and the library resource it stands for. The rectangles are written by the grid's
// layout in the grid's own y-upward coordinates (origin at its bottom left).
class VEResourceItem {
public:
    VEResourceItem(const QString& caption, const QImage& image);

    QString name() const { return _name; }
    QImage image() const { return _image; }
    void setImage(const QImage& image) { _image = image; }

    bool isFavorite() const { return _isFavorite; }
    void setIsFavorite(bool favorite) { _isFavorite = favorite; }
    QString resourceTip() const { return _resourceTip; }
    void setResourceTip(const QString& tip) { _resourceTip = tip; }
    int toolTipTag() const { return _toolTipTag; }
    void setToolTipTag(int tag) { _toolTipTag = tag; }

    // The resource is held weakly: its data source owns it.
    std::shared_ptr<CommonResource> commonResoure() const { return _commonResoure.lock(); }
    void setCommonResoure(const std::shared_ptr<CommonResource>& resource) { _commonResoure = resource; }

    QRectF resourceItemFrame() const { return _resourceItemFrame; }
    void setResourceItemFrame(const QRectF& frame) { _resourceItemFrame = frame; }
    QRectF itemTitleFrame() const { return _itemTitleFrame; }
    void setItemTitleFrame(const QRectF& frame) { _itemTitleFrame = frame; }
    QRectF resourceBoundsFrame() const { return _resourceBoundsFrame; }
    void setResourceBoundsFrame(const QRectF& frame) { _resourceBoundsFrame = frame; }

private:
    QString _name;
    QImage _image;
    bool _isFavorite = false;
    QString _resourceTip;
    int _toolTipTag = 0;
    std::weak_ptr<CommonResource> _commonResoure;
    QRectF _resourceItemFrame, _itemTitleFrame, _resourceBoundsFrame;
};
