// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

class QMimeData;

// The drag data of library resources, type NSResourceItemPboardType: identifiers that an
// in-process registry hands out for the dragged resources (never object addresses), with this
// process's id and a random token drawn once per run. Only this run of the editor reads them
// back; data from anywhere else, damaged data or data naming a resource that is gone is
// refused as a whole. The registry holds the resources weakly: the drag source keeps them
// alive while the drag lasts.
class ResourceDragData {
public:
    // Drag data carrying `resources` in order (null entries left out); the caller owns it
    // (a QDrag takes it over).
    static QMimeData* mimeDataWithResources(const CommonResourceList& resources);
    // The resources of the drag data in their order; empty when `mimeData` carries none or
    // is refused.
    static CommonResourceList resourcesFromMimeData(const QMimeData* mimeData);
};
