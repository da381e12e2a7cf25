// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaThumbnails.h"

#include "engine/media/MediaFileResource.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <mutex>

namespace engine {
namespace {

class Makers {
public:
    Makers()
    {
        _pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() / 2));
        // Below every other thread of the program: the window, the player and an export go
        // first, the thumbnails take what they leave.
        _pool.setThreadPriority(QThread::IdlePriority);
        // Done before the application goes, as the program quits: a thumbnail still being made
        // after it would read media through libraries the exit is unloading.
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, [this] { stop(); });
    }
    ~Makers() { stop(); }

    void stop()
    {
        _pool.clear();  // an ending program makes no more of them
        _pool.waitForDone();
    }

    void make(const ComPtr<MediaFileResource>& resource)
    {
        _pool.start([this, resource] {
            resource->makeThumbnail();
            std::function<void()> made;
            {
                std::lock_guard guard(_mutex);
                made = _made;
            }
            if (made)
                made();
        });
    }
    void setMade(std::function<void()> made)
    {
        std::lock_guard guard(_mutex);
        _made = std::move(made);
    }
    void waitForAll() { _pool.waitForDone(); }

private:
    QThreadPool _pool;
    std::mutex _mutex;  // guards _made
    std::function<void()> _made;
};

Makers& makers()
{
    static Makers instance;
    return instance;
}

}  // namespace

void MediaThumbnails::makeLater(const ComPtr<MediaFileResource>& resource)
{
    if (resource)
        makers().make(resource);
}

void MediaThumbnails::whenMade(std::function<void()> made)
{
    makers().setMade(std::move(made));
}

void MediaThumbnails::waitForAll()
{
    makers().waitForAll();
}

}  // namespace engine
