// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/MediaResourceSorting.h"

#include "model/core/GlobalKeys.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace MediaResourceSorting {

namespace {

// Filters and orders lists of media resources for display. Both entry points leave the given list
// unchanged and return another, and a filter or sort number they don't know returns the list as it
// came. Each sort pairs every resource with a key, orders the pairs and then strips the keys.
int kindRank(ResourceType type)
{
    switch (type) {
    case ResourceType::Video: return 0;
    case ResourceType::Image: return 1;
    default: return 2;
    }
}

double durationOf(const CommonResource& resource)
{
    // The small fixed value places images after longer media and before anything without a
    // duration: 12, 0.1, 0 when sorted longest first.
    return resource.type() == ResourceType::Image ? 0.1 : resource.property().value(kMediaDurationKey).toDouble();
}

QDateTime createdOf(const CommonResource& resource)
{
    const QFileInfo file(resource.filePath());
    // Some file systems record no creation time; the last change then stands in for it.
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.lastModified();
}

template <typename Key, typename Less>
CommonResourceList sortedBy(const CommonResourceList& resources, Key key, Less less)
{
    using Value = decltype(key(*resources.first()));
    // Each key is worked out once, not at every comparison, which matters for dates because they
    // are read from the disk. Every entry is dereferenced, so none may be null.
    QList<QPair<Value, std::shared_ptr<CommonResource>>> keyed;
    for (const auto& resource : resources)
        keyed.append({key(*resource), resource});
    // The stable sort keeps equal keys in their incoming order, so videos sorted by kind stay as
    // they were among themselves.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    CommonResourceList result;
    for (const auto& entry : keyed)
        result.append(entry.second);
    return result;
}

}  // namespace

CommonResourceList filtered(const CommonResourceList& resources, int filter)
{
    const ResourceType kept = filter == FilterVideo   ? ResourceType::Video
                              : filter == FilterAudio ? ResourceType::Audio
                              : filter == FilterImage ? ResourceType::Image
                                                      : ResourceType::Unknown;
    if (kept == ResourceType::Unknown)
        return resources;
    CommonResourceList result;
    for (const auto& resource : resources) {
        // Null entries are dropped here, but the unfiltered return above keeps them.
        if (resource && resource->type() == kept)
            result.append(resource);
    }
    return result;
}

CommonResourceList sorted(const CommonResourceList& resources, int sort)
{
    if (resources.isEmpty())
        return resources;
    switch (sort) {
    case SortByName:
        // Names compare by character code, so capitals come first: "Zoo" stands before "apple".
        return sortedBy(
            resources, [](const CommonResource& r) { return r.name(); },
            [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    case SortByKind:
        return sortedBy(
            resources, [](const CommonResource& r) { return kindRank(r.type()); }, std::less<int>());
    // The reversed comparison puts the longest first, and in the next case the newest.
    case SortByDuration: return sortedBy(resources, durationOf, std::greater<double>());
    case SortByDateCreated: return sortedBy(resources, createdOf, std::greater<QDateTime>());
    default: return resources;
    }
}

}  // namespace MediaResourceSorting
