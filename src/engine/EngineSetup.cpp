// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/EngineSetup.h"

#include "engine/com/WideString.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace {

// The process-wide folders and files, each empty until its setter succeeds. The one mutex guards
// all five strings.
struct SetupPaths {
    QMutex mutex;
    QString document;
    QString app;
    QString resources;
    QString fontCache;
    QString componentProfile;
};

// Built on the first call, which the language makes thread-safe, so the order of static
// initialisation does not matter.
SetupPaths& paths()
{
    static SetupPaths instance;
    return instance;
}

int32_t store(QString SetupPaths::*field, const QString& value)
{
    // An empty value is refused and the earlier path stays, so a path once set can be replaced but
    // not cleared.
    if (value.isEmpty())
        return NLE_INVALID_ARG;
    QMutexLocker locker(&paths().mutex);
    paths().*field = value;
    return NLE_OK;
}

// Returns a copy taken under the lock, which later setters do not affect.
QString load(QString SetupPaths::*field)
{
    QMutexLocker locker(&paths().mutex);
    return paths().*field;
}

}  // namespace

int32_t setDocmentPath(const wchar_t* path)
{
    return store(&SetupPaths::document, stringWithWCharString(path));
}

int32_t SetAppPath(const wchar_t* path)
{
    return store(&SetupPaths::app, stringWithWCharString(path));
}

int32_t SetResourcePath(const wchar_t* path)
{
    return store(&SetupPaths::resources, stringWithWCharString(path));
}

int32_t SetFontCachePath(const wchar_t* path)
{
    const QString folder = stringWithWCharString(path);
    if (folder.isEmpty())
        return NLE_INVALID_ARG;
    // mkpath also creates missing parents and succeeds when the folder already exists. It comes
    // before store, so a folder that could not be made is not recorded.
    if (!QDir().mkpath(folder))
        return NLE_FILE_ERROR;
    return store(&SetupPaths::fontCache, folder);
}

int32_t TQLogInit(int32_t, int32_t, int32_t, int32_t)
{
    // Accepts its arguments and reports success without using them.
    return NLE_OK;
}

int32_t FCInitPlugins()
{
    return NLE_OK;
}

int32_t SetCOMProfile(const char* path)
{
    // A null path becomes an empty string, so both give NLE_INVALID_ARG; a missing or unreadable
    // file gives NLE_FILE_ERROR instead.
    const QString file = path ? QString::fromUtf8(path) : QString();
    if (file.isEmpty())
        return NLE_INVALID_ARG;
    if (!QFileInfo(file).isReadable())
        return NLE_FILE_ERROR;
    return store(&SetupPaths::componentProfile, file);
}

namespace engine::EngineSetup {

QString documentPath()
{
    return load(&SetupPaths::document);
}

QString appPath()
{
    return load(&SetupPaths::app);
}

QString resourcePath()
{
    return load(&SetupPaths::resources);
}

QString fontCachePath()
{
    return load(&SetupPaths::fontCache);
}

QString componentProfilePath()
{
    return load(&SetupPaths::componentProfile);
}

}  // namespace engine::EngineSetup
