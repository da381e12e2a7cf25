// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/MediaParameter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace exporttest {

// The shipped "ListDataForType.plist", read once.
const QVariantMap& shippedList();
QVariantList rowsOf(const QString& key);
// Every row of both pages, sub-list rows included, with a name for messages.
QList<std::pair<QString, QVariantMap>> everyRow();
QString nameOf(const QVariantMap& row);
QStringList choices(const QVariantMap& row, const QString& key);
QString defaultValue(const QVariantMap& row, const QString& key);
// The record a page fills from a row's defaults.
MediaParameter defaultRecord(const QVariantMap& row);

}  // namespace exporttest
