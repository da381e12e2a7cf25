// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/core/MultiMediaSetup.h"

#include "engine/EngineSetup.h"
#include "engine/com/WideString.h"
#include "model/project/CommonTimeline.h"
#include "model/core/GlobalData.h"
#include "platform/Bundle.h"

#include <QCoreApplication>

namespace {

// Takes the result of a call already made in its argument, so one failing step cannot keep the
// next from running; NLE_OK passes silently.
void logFailure(const char* step, int32_t result)
{
    if (result != NLE_OK)
        WriteLog(QStringLiteral("Engine set-up step %1 failed (error %2)").arg(QLatin1String(step)).arg(result));
}

}  // namespace

void initMutilMedia()
{
    // applicationDirPath() needs the QCoreApplication to exist already, so this function must not
    // run before it is constructed.
    logFailure("SetAppPath", SetAppPath(getWCharString(QCoreApplication::applicationDirPath()).c_str()));
    logFailure("SetResourcePath",
               SetResourcePath(getWCharString(platform::Bundle::mainBundle().resourcePath()).c_str()));
    logFailure("SetFontCachePath", SetFontCachePath(getWCharString(ApplicationSupportFolder()).c_str()));
    logFailure("TQLogInit", TQLogInit(0, 1, 0, 0));
    logFailure("FCInitPlugins", FCInitPlugins());
    // Our components are built in; a bundle may still name a component profile.
    const QString profile =
        platform::Bundle::mainBundle().pathForResource(QStringLiteral("macoscom"), QStringLiteral("xml"));
    // Without that resource the path is empty and the step is skipped, so a bundle that names no
    // profile logs no failure.
    if (!profile.isEmpty())
        logFailure("SetCOMProfile", SetCOMProfile(profile.toUtf8().constData()));
}

int32_t callback(IUnknown*, const NLEEvent* event)
{
    // An event without a path adds nothing to the list and still gets NLE_OK.
    if (event && event->path)
        CommonTimeline::defaultCommonTimeline().appendMissFile(stringWithWCharString(event->path));
    return NLE_OK;
}
