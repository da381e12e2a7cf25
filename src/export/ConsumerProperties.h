// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <utility>

// Properties for MLT's avformat consumer, in the order they were set; setting a name again
// replaces its value in place.
class ConsumerProperties {
public:
    using Property = std::pair<QByteArray, QByteArray>;

    void set(const QByteArray& name, const QByteArray& value)
    {
        for (Property& property : _properties) {
            if (property.first == name) {
                property.second = value;
                return;
            }
        }
        _properties.append({name, value});
    }
    void set(const QByteArray& name, long long value) { set(name, QByteArray::number(value)); }

    // The value of `name`; a null array when it is not set.
    QByteArray value(const QByteArray& name) const
    {
        for (const Property& property : _properties) {
            if (property.first == name)
                return property.second;
        }
        return {};
    }
    bool contains(const QByteArray& name) const { return !value(name).isNull(); }

    const QList<Property>& properties() const { return _properties; }

private:
    QList<Property> _properties;
};
