// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PropertyList.h"

#include "platform/PropertyListCheck.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <plist/plist.h>

#include <cstdlib>

#include <memory>

namespace platform {
namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kPlistEpochOffset = 978307200;

// Owns one plist node tree.
struct PlistFree {
    // Frees a node together with its children, so a PlistPtr may hold only a root, never a node
    // borrowed from a tree.
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Declared ahead because the container converters and toVariant call each other, once per level of
// nesting.
QVariant toVariant(plist_t node);

QVariantMap dictionaryToMap(plist_t dict)
{
    QVariantMap map;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(dict, &iter);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        // The key is a copy that must be freed here, while the value still belongs to the
        // dictionary. A null key marks the end.
        plist_dict_next_item(dict, iter, &key, &value);
        if (!key)
            break;
        map.insert(QString::fromUtf8(key), toVariant(value));
        free(key);
    }
    free(iter);
    return map;
}

QVariantList arrayToList(plist_t array)
{
    QVariantList list;
    const uint32_t size = plist_array_get_size(array);
    for (uint32_t i = 0; i < size; ++i)
        list.append(toVariant(plist_array_get_item(array, i)));
    return list;
}

// Converts a borrowed node and its children into Qt values that no longer depend on the tree. A
// node type without a case gives an invalid QVariant, which still takes its place in a list or
// map.
QVariant toVariant(plist_t node)
{
    if (!node)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return value != 0;
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast keeps the 64-bit pattern: -1 leaves toNode as 18446744073709551615 and becomes
        // -1 again here.
        return static_cast<qint64>(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        char* value = nullptr;
        plist_get_string_val(node, &value);
        const QString text = QString::fromUtf8(value);
        free(value);
        return text;
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QByteArray data(bytes, static_cast<qsizetype>(length));
        free(bytes);
        return data;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // With sec 0 and usec 500000 this gives 978307200500, half a second after the start of
        // 2001 in Unix milliseconds.
        const qint64 ms = (static_cast<qint64>(sec) + kPlistEpochOffset) * 1000 + usec / 1000;
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    }
    case PLIST_ARRAY: return arrayToList(node);
    case PLIST_DICT: return dictionaryToMap(node);
    default: return {};
    }
}

// Text as a property list holds it: the characters XML cannot carry (the controls but tab and
// the line breaks, U+FFFE and U+FFFF) become U+FFFD, so that a list written in either format
// reads back.
QByteArray listText(QString text)
{
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0xFFFE || code == 0xFFFF)
            c = QChar::ReplacementCharacter;
    }
    return text.toUtf8();
}

// Builds a new tree that the caller owns. Appending or setting a node in a container passes its
// ownership to that container, so freeing the root is enough. Null means that the value has no
// form in a property list.
plist_t toNode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return plist_new_bool(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return plist_new_uint(static_cast<uint64_t>(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size()));
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kPlistEpochOffset * 1000;
        qint64 sec = ms / 1000, msRest = ms % 1000;
        // Division rounds toward zero, so dates before 2001 need a correction to keep the fraction
        // positive: -1500 ms gives -1 and -500, which becomes -2 s and 500 ms.
        if (msRest < 0) {
            sec -= 1;
            msRest += 1000;
        }
        return plist_new_date(static_cast<int32_t>(sec), static_cast<int32_t>(msRest * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList()) {
            // Items without a node are left out, so the list closes up: 1, null, 3 is written as
            // 1, 3.
            if (plist_t node = toNode(item))
                plist_array_append_item(array, node);
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            // A value without a node takes its key with it, so the key is absent when read back.
            if (plist_t node = toNode(it.value()))
                plist_dict_set_item(dict, listText(it.key()).constData(), node);
        }
        return dict;
    }
    default:
        // Strings arrive here, as do other types that convert to text, such as QUrl; those read
        // back as plain strings.
        if (value.isValid() && value.canConvert<QString>())
            return plist_new_string(listText(value.toString()).constData());
        return nullptr;  // property lists have no null
    }
}

// The root rule shared by reading and writing: a lone string or number is not accepted as a list.
// The node must not be null.
bool isStructure(plist_t node)
{
    const plist_type type = plist_get_node_type(node);
    return type == PLIST_DICT || type == PLIST_ARRAY;
}

}  // namespace

// Runs PropertyListCheck before the parser sees any data, and parses only if it reports nothing.
// Failure gives an invalid QVariant; `problem`, when given, is overwritten in either case and ends
// up empty on success.
QVariant PropertyList::fromData(const QByteArray& data, QString* problem)
{
    QString why = data.isEmpty() ? QStringLiteral("it is empty") : PropertyListCheck::problem(data);
    QVariant tree;
    if (why.isEmpty()) {
        plist_t parsed = nullptr;
        const auto length = static_cast<uint32_t>(data.size());
        // Whatever is not recognised as binary goes to the XML parser. If parsing fails, the root
        // stays null and is reported as holding no dictionary or array.
        if (plist_is_binary(data.constData(), length))
            plist_from_bin(data.constData(), length, &parsed);
        else
            plist_from_xml(data.constData(), length, &parsed);
        const PlistPtr root(parsed);
        if (root && isStructure(root.get()))
            tree = toVariant(root.get());
        else
            why = QStringLiteral("it holds no dictionary or array");
    }
    if (problem)
        *problem = why;
    return tree;
}

// An empty result means that the root was no dictionary or array, or that the library produced no
// bytes; write() relies on this.
QByteArray PropertyList::toData(const QVariant& root, Format format)
{
    const PlistPtr node(toNode(root));
    if (!node || !isStructure(node.get()))
        return {};
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary)
        plist_to_bin(node.get(), &bytes, &length);
    else
        plist_to_xml(node.get(), &bytes, &length);
    // QByteArray makes its own copy, so the library's buffer can be freed right after.
    QByteArray data(bytes, static_cast<qsizetype>(length));
    free(bytes);
    return data;
}

QVariant PropertyList::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "property list cannot be read:" << path << file.errorString();
        return {};
    }
    // The size is checked before readAll, so that an oversized file is not loaded into memory.
    QString problem = PropertyListCheck::sizeProblem(file.size());
    QVariant root = problem.isEmpty() ? fromData(file.readAll(), &problem) : QVariant();
    if (!root.isValid())
        qWarning().noquote() << "property list is damaged:" << path << "-" << problem;
    return root;
}

// An array root or a failed read gives an empty map, and the file stays where it is.
QVariantMap PropertyList::readDictionary(const QString& path)
{
    return read(path).toMap();
}

// A missing or blank file counts as an empty dictionary without a warning, and one that cannot be
// opened is left in place. One that is too large, damaged or without a dictionary root is moved
// aside, so that a later write to this path does not destroy its contents.
QVariantMap PropertyList::readUserDictionary(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "property list cannot be read:" << path << file.errorString();
        return {};
    }
    if (const QString tooLarge = PropertyListCheck::sizeProblem(file.size()); !tooLarge.isEmpty()) {
        // Closed before the rename, because Windows may refuse to rename an open file.
        file.close();
        setAside(path, tooLarge);
        return {};
    }
    const QByteArray data = file.readAll();
    file.close();
    if (data.trimmed().isEmpty())
        return {};
    QString problem;
    const QVariant root = fromData(data, &problem);
    if (root.typeId() == QMetaType::QVariantMap)
        return root.toMap();
    // A valid root here is an array, for which fromData reported no problem, so the reason is
    // given separately.
    setAside(path, root.isValid() ? QStringLiteral("it holds no dictionary") : problem);
    return {};
}

// Takes the first free name, trying ".damaged", then ".damaged-2", ".damaged-3" and so on, so
// files set aside earlier are kept. Returns the new path, or an empty string if the rename failed.
QString PropertyList::setAside(const QString& path, const QString& reason)
{
    QString aside = path + QStringLiteral(".damaged");
    for (int number = 2; QFileInfo::exists(aside); ++number)
        aside = path + QStringLiteral(".damaged-%1").arg(number);
    if (!QFile::rename(path, aside)) {
        qWarning().noquote() << "damaged property list" << path << "(" + reason + ") could not be set aside";
        return {};
    }
    qWarning().noquote() << "damaged property list" << path << "(" + reason + ") was set aside as" << aside;
    return aside;
}

bool PropertyList::write(const QVariant& root, const QString& path, Format format)
{
    const QByteArray data = toData(root, format);
    if (data.isEmpty()) {
        qWarning().noquote() << "property list has no dictionary or array root:" << path;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), which is
    // reached only after a full write. On an earlier failure the old file stays as it was.
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) is seen before the old file is replaced.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(data) != data.size() || !file.commit()) {
        qWarning().noquote() << "property list cannot be written:" << path << file.errorString();
        return false;
    }
    return true;
}

}  // namespace platform
