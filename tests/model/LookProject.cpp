// SPDX-License-Identifier: GPL-3.0-or-later
#include "LookProject.h"

#include "engine/EngineFactories.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <QFile>

// Runs the start-up steps in a fixed order: global data and slices first, then the timeline's
// service, then the resource library, whose old XML record is removed and whose factory is set
// before it is initialised.
bool startLookProject()
{
    InitGlobalData();
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    timeline.initService();
    QFile::remove(ApplicationSupportFolder() + QStringLiteral("/AVFileResource.xml"));
    CommonTimeline::setResourceLibFactory(CreateNLEResourceLibInstance);
    timeline.initNLEResourceLib();
    return timeline.resource() != nullptr;
}
