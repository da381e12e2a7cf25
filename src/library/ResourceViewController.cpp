// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/ResourceViewController.h"

#include "model/core/GlobalData.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// In the order of the List enum, which filePath() uses as the index: a new list needs its file
// name at the same position here.
const char* const kFileNames[] = {"TextFavorite.plist", "EffectFavorite.plist", "PiPFavorite.plist",
                                  "TransitionFavorite.plist", "IntroFavorite.plist"};

}  // namespace

ResourceViewController::ResourceViewController()
{
    // Made before the lists are read; save() makes it again in case the folder has gone since.
    QDir().mkpath(favoriteFolder());
    for (int list = 0; list < ListCount; ++list)
        _lists[list] = load(List(list));
}

QString ResourceViewController::favoriteFolder()
{
    return ApplicationSupportFolder() + QStringLiteral("/FavoriteFiles");
}

QString ResourceViewController::filePath(List list)
{
    return favoriteFolder() + QLatin1Char('/') + QLatin1String(kFileNames[list]);
}

QStringList ResourceViewController::load(List list)
{
    const QString path = filePath(list);
    // No file yet is a normal case: the list starts empty, with no log line and nothing set aside.
    if (!QFileInfo::exists(path))
        return {};
    const QVariant root = platform::PropertyList::read(path);
    // Catches a file that gives no value as well as one whose root is something other than an
    // array.
    if (root.typeId() != QMetaType::QVariantList) {
        // Set the file aside, so that the favourites of this category work again from now on.
        const QString aside = path + QStringLiteral(".unreadable");
        // QFile::rename() does not overwrite, so an earlier set-aside copy has to go first; only
        // the latest one is kept.
        QFile::remove(aside);
        QFile::rename(path, aside);
        WriteLog(QStringLiteral("favourites file %1 cannot be read; moved to %2").arg(path, aside));
        return {};
    }
    QStringList names;
    // The file itself is not corrected here: skipped entries stay in it until the next save()
    // writes the list from memory.
    for (const QVariant& entry : root.toList()) {
        if (entry.typeId() == QMetaType::QString)
            names.append(entry.toString());
    }
    return names;
}

bool ResourceViewController::save(List list) const
{
    QDir().mkpath(favoriteFolder());
    // Stored as a list of variants, the root type load() expects when it reads the file back.
    QVariantList names;
    for (const QString& name : _lists[list])
        names.append(name);
    const bool saved = platform::PropertyList::write(names, filePath(list));
    if (!saved)
        WriteLog(QStringLiteral("favourites file %1 could not be written").arg(filePath(list)));
    return saved;
}

void ResourceViewController::addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType)
{
    if (_delegate)
        _delegate->addResourcesToTimeLine(resources, trackType);
}

void ResourceViewController::resourceViewBrowserLossFocus()
{
    if (_previewDelegate)
        _previewDelegate->showTimeline();
}

void ResourceViewController::addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition,
                                                             bool random)
{
    if (_delegate)
        _delegate->addTransitionApplyToAllTimeLine(transition, random);
}

void ResourceViewController::mediaBrowerCheckDraggingIsAccept(bool& accept)
{
    if (!_delegate)
        return;
    // The condition tests whether there is an answer, not what it is, so an answer of false also
    // reaches `accept`.
    if (const std::optional<bool> answer = _delegate->mediaBrowerCheckDraggingIsAccept())
        accept = *answer;
}
