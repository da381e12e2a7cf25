// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportMediaFiles.h"

#include "engine/com/ComPtr.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/ITrack.h"
#include "engine/interfaces/ITrackGroup.h"
#include "engine/library/ResourceText.h"
#include "platform/Bundle.h"

#include <QFileInfo>

namespace ExportMediaFiles {

namespace {

// Finds the files a program reads and reports those that have gone. used() walks the video group
// and then the audio group, track by track and clip by clip, and keeps the paths of media
// resources. missing() filters such a list against the disk, so a caller can keep the list and ask
// again later, and missingAlert() words the outcome for the user.
bool isMediaFile(INLEResource* resource)
{
    int32_t kind = -1;
    if (!resource || resource->GetKind(&kind) != NLE_OK)
        return false;
    switch (kind) {
    case NLE_RESOURCE_VIDEO:
    case NLE_RESOURCE_AUDIO:
    case NLE_RESOURCE_IMAGE:
    case NLE_RESOURCE_PIP_OBJECT:
    case NLE_RESOURCE_PIP_IMAGE_OBJECT: return true;
    default: return false;
    }
}

void addFilesOfTrack(ITrack* track, QStringList& paths)
{
    bool enabled = false;
    int32_t count = 0;
    // A disabled track adds nothing, and neither does one whose state or clip count cannot be
    // read.
    if (track->GetEnabled(&enabled) != NLE_OK || !enabled || track->GetClipCount(&count) != NLE_OK)
        return;
    for (int32_t index = 0; index < count; ++index) {
        ComPtr<IClip> clip;
        ComPtr<INLEResource> resource;
        // A clip that fails a step is skipped alone; the rest of the track is still read.
        if (track->GetClip(index, clip.put()) != NLE_OK || !clip || clip->GetResource(resource.put()) != NLE_OK
            || !isMediaFile(resource.get()))
            continue;
        const QString path = engine::resourceText(resource.get(), &INLEResource::GetFilePath);
        // Clips cut from the same file share one path, which is listed once.
        if (!path.isEmpty() && !paths.contains(path))
            paths.append(path);
    }
}

using platform::localized;

}  // namespace

QStringList used(IProgram* program)
{
    QStringList paths;
    if (!program)
        return paths;
    // A group that cannot be read is passed over, so the other one still gives its files.
    for (const auto getter : {&IProgram::GetVideoTrackGroup, &IProgram::GetAudioTrackGroup}) {
        ComPtr<ITrackGroup> group;
        int32_t count = 0;
        if ((program->*getter)(group.put()) != NLE_OK || !group || group->GetTrackCount(&count) != NLE_OK)
            continue;
        for (int32_t index = 0; index < count; ++index) {
            ComPtr<ITrack> track;
            if (group->GetTrack(index, track.put()) == NLE_OK && track)
                addFilesOfTrack(track.get(), paths);
        }
    }
    return paths;
}

QStringList missing(const QStringList& paths)
{
    QStringList gone;
    for (const QString& path : paths) {
        // A new QFileInfo for each call reads the present state of the disk, so repeated calls
        // notice a file that has just gone.
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            gone.append(path);
    }
    return gone;
}

ExportResultAlert missingAlert(const QStringList& missing)
{
    if (missing.size() == 1)
        return {localized("ExportMediaFileMissing", "The media file “%1” cannot be found.")
                    .arg(QFileInfo(missing.front()).fileName()),
                missing.front(), false};
    QStringList names;
    // With seven missing files, five names are listed and the ellipsis stands for the other two.
    for (const QString& path : missing.mid(0, kListed))
        names.append(QStringLiteral("“%1”").arg(QFileInfo(path).fileName()));
    if (missing.size() > kListed)
        names.append(QStringLiteral("…"));
    return {localized("ExportMediaFilesMissing", "These media files cannot be found: %1")
                .arg(names.join(QStringLiteral(", "))),
            QString(), false};
}

}  // namespace ExportMediaFiles
