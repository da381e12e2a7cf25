// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QVariantMap>

class QWidget;

// The one in-place preview player the resource lists play a resource in while the pointer is
// over its cell: what the lists need of it. The program installs the player it has (none:
// lists show no preview), and it stays installed for the whole run. Main thread only.
class ResourceListPreview {
public:
    virtual ~ResourceListPreview() = default;

    static ResourceListPreview* shared();
    static void setShared(ResourceListPreview* preview);

    virtual void stop() = 0;
    // Takes the preview out of the view it sits in and, for a view, puts it there at `rect`
    // (the whole view for an empty rectangle).
    virtual void setSuperview(QWidget* view, const QRect& rect) = 0;
    virtual QWidget* superview() const = 0;
    // The resource's stream dictionary (CommonResource::resourceStream).
    virtual void setResource(const QVariantMap& stream) = 0;
    virtual void play() = 0;
};
