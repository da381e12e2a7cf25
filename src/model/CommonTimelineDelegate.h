#pragma once

#include <QVariantMap>

// Observer of a running file import on the project object. Whoever starts an import makes
// itself the delegate first; both messages come on the import's thread. The default bodies do
// nothing.
class CommonTimelineDelegate {
public:
    virtual ~CommonTimelineDelegate() = default;

    virtual void timelineAddingFilesChangeProcess(const QVariantMap& progress) { Q_UNUSED(progress); }
    virtual void timelineAddingFilesComplete() {}
};
