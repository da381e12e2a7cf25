// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/BundleImage.h"

#include "model/skins/SkinPicture.h"
#include "platform/Bundle.h"

#include <QGuiApplication>
#include <QHash>

// Finds a named picture in the bundle, preferring SVG to PNG, and renders it for a pixel ratio,
// keeping results for the rest of the run.
QPixmap BundleImage::imageNamed(const QString& name, qreal devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    if (name.isEmpty())
        return {};
    if (devicePixelRatio <= 0)
        devicePixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The ratio is part of the key: "play" at 2 is stored as "play@2", apart from "play@1".
    const QString key = name + QLatin1Char('@') + QString::number(devicePixelRatio);
    const auto cached = cache.constFind(key);
    if (cached != cache.constEnd())
        return *cached;
    const platform::Bundle& bundle = platform::Bundle::mainBundle();
    QString path = bundle.pathForResource(QStringLiteral("images/") + name, QStringLiteral("svg"));
    if (path.isEmpty())
        path = bundle.pathForResource(QStringLiteral("images/") + name, QStringLiteral("png"));
    QPixmap picture = path.isEmpty() ? QPixmap() : renderSkinPicture(path, devicePixelRatio);
    // Null pictures are stored too, so a missing name is looked up on disk only once per ratio.
    cache.insert(key, picture);
    return picture;
}
