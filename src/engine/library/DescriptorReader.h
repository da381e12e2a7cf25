// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/program/MotionPath.h"
#include "engine/library/ResourceDescriptor.h"

#include <QJsonObject>

#include <optional>

namespace engine {

// Reads one descriptor file ("resource.json") of the built-in library into a
// ResourceDescriptor, checking every field: a descriptor with a missing or wrong field, or one
// that names a file outside its folder or a file that does not exist, is refused whole.
class DescriptorReader {
public:
    static constexpr int kFormat = 1;

    static std::optional<ResourceDescriptor> read(const QString& file, QString* error);

private:
    explicit DescriptorReader(const QString& file);

    bool readCommon(const QJsonObject& root);
    bool readTransition(const QJsonObject& object);
    bool readEffect(const QJsonObject& object);
    bool readEffectParameter(const QJsonObject& object);
    bool readMotion(const QJsonObject& object, MotionRender& motion);
    bool readKeyPoint(const QJsonObject& object, std::vector<MotionPath::KeyPoint>& points);
    bool readMask(const QJsonObject& object);
    bool readCaption(const QJsonObject& object);
    bool readTitle(const QJsonObject& object);

    // Field readers: each answers nothing and records the error when the field is missing
    // (and has no fallback) or wrong.
    std::optional<QString> text(const QJsonObject& object, const QString& key, bool required = true,
                                const QString& fallback = {});
    std::optional<double> number(const QJsonObject& object, const QString& key, double minimum, double maximum,
                                 std::optional<double> fallback = std::nullopt);
    std::optional<bool> flag(const QJsonObject& object, const QString& key, bool fallback);
    std::optional<std::pair<uint32_t, uint32_t>> colors(const QJsonValue& value, const QString& what);
    std::optional<NLEPointF> point(const QJsonValue& value, const QString& what);
    // A file of the item: a relative path that stays inside the item's folder and exists.
    std::optional<QString> file(const QJsonObject& object, const QString& key);
    bool fail(const QString& message);

    QString _folder;  // canonical
    ResourceDescriptor _descriptor;
    QString _error;
};

}  // namespace engine
