// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PropertyListCheck.h"

#include <QXmlStreamReader>

#include <algorithm>

#include <optional>
#include <vector>

namespace platform {
namespace {

const QString kNulCharacter = QStringLiteral("a string or key holds a NUL character");

QString tooDeep()
{
    return QStringLiteral("arrays and dictionaries are nested deeper than %1 levels").arg(PropertyListCheck::kMaxDepth);
}

QString tooMany()
{
    return QStringLiteral("it holds more than %1 values").arg(PropertyListCheck::kMaxValues);
}

// The objects of a binary property list ("bplist00"): a header, the objects, a table of
// their offsets and a 32-byte trailer that says how wide offsets and references are, how many
// objects there are, which one is the root and where the table starts. Every read is checked
// against the data's bounds.
class BinaryObjects {
public:
    explicit BinaryObjects(const QByteArray& data) : _data(data) {}

    // Reads the trailer and the offset table; false when they do not fit the data.
    bool readTable()
    {
        constexpr qint64 kHeader = 8, kTrailer = 32;
        const qint64 size = _data.size();
        if (size < kHeader + kTrailer)
            return false;
        const qint64 trailer = size - kTrailer;
        _offsetSize = byteAt(trailer + 6);
        _referenceSize = byteAt(trailer + 7);
        const auto count = number(trailer + 8, 8);
        const auto root = number(trailer + 16, 8);
        const auto table = number(trailer + 24, 8);
        if (_offsetSize < 1 || _offsetSize > 8 || _referenceSize < 1 || _referenceSize > 8 || !count || !root || !table)
            return false;
        if (*count < 1 || *root >= *count || *table < quint64(kHeader) || *table > quint64(trailer)
            || *count > (quint64(trailer) - *table) / quint64(_offsetSize))
            return false;
        _root = *root;
        _offsets.resize(static_cast<std::size_t>(*count));
        for (quint64 i = 0; i < *count; ++i) {
            const auto offset = number(static_cast<qint64>(*table + i * _offsetSize), _offsetSize);
            if (!offset || *offset < kHeader || *offset >= *table)
                return false;
            _offsets[i] = static_cast<qint64>(*offset);
        }
        _end = static_cast<qint64>(*table);
        return true;
    }

    quint64 root() const { return _root; }
    std::size_t count() const { return _offsets.size(); }

    // The objects `index` refers to (array items, dictionary keys and values) and whether it
    // holds a NUL character (a string); nullopt when the object does not fit the data.
    std::optional<std::vector<quint64>> children(quint64 index, bool* holdsNul) const
    {
        *holdsNul = false;
        const qint64 at = _offsets[static_cast<std::size_t>(index)];
        const int marker = byteAt(at);
        const int type = marker >> 4;
        qint64 start = at + 1;
        std::optional<quint64> length = quint64(marker & 0x0F);
        if ((type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD) && *length == 0x0F)
            length = sizeAfter(at + 1, &start);
        if (!length)
            return std::nullopt;
        switch (type) {
        case 0x5:  // ASCII string
            if (!fits(start, *length, 1))
                return std::nullopt;
            *holdsNul = _data.mid(start, static_cast<qsizetype>(*length)).contains('\0');
            return std::vector<quint64>();
        case 0x6:  // UTF-16 string
            if (!fits(start, *length, 2))
                return std::nullopt;
            for (quint64 i = 0; i < *length && !*holdsNul; ++i)
                *holdsNul = byteAt(start + qint64(i) * 2) == 0 && byteAt(start + qint64(i) * 2 + 1) == 0;
            return std::vector<quint64>();
        case 0xA:    // array
        case 0xC:    // set
        case 0xD: {  // dictionary: the keys, then the values
            const quint64 references = type == 0xD ? *length * 2 : *length;
            if (!fits(start, references, _referenceSize))
                return std::nullopt;
            std::vector<quint64> found;
            for (quint64 i = 0; i < references; ++i) {
                const auto reference = number(start + qint64(i) * _referenceSize, _referenceSize);
                if (!reference || *reference >= count())
                    return std::nullopt;
                found.push_back(*reference);
            }
            return found;
        }
        default: return std::vector<quint64>();
        }
    }

private:
    int byteAt(qint64 at) const { return at >= 0 && at < _data.size() ? static_cast<unsigned char>(_data[at]) : -1; }

    // `width` bytes at `at`, big-endian, when they lie inside the data.
    std::optional<quint64> number(qint64 at, int width) const
    {
        if (at < 0 || width < 1 || width > 8 || at + width > _data.size())
            return std::nullopt;
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | quint64(byteAt(at + i));
        return value;
    }

    // A length written as an integer object after the marker; `start` moves past it.
    std::optional<quint64> sizeAfter(qint64 at, qint64* start) const
    {
        const int marker = byteAt(at);
        if (marker < 0 || (marker >> 4) != 0x1 || (marker & 0x0F) > 3)
            return std::nullopt;
        const int width = 1 << (marker & 0x0F);
        *start = at + 1 + width;
        return number(at + 1, width);
    }

    bool fits(qint64 start, quint64 items, int width) const
    {
        return start <= _end && items <= quint64(_end - start) / quint64(width);
    }

    const QByteArray& _data;
    int _offsetSize = 0;
    int _referenceSize = 0;
    quint64 _root = 0;
    qint64 _end = 0;
    std::vector<qint64> _offsets;
};

}  // namespace

QString PropertyListCheck::sizeProblem(qint64 bytes)
{
    if (bytes <= kMaxBytes)
        return {};
    return QStringLiteral("it is larger than %1 MB").arg(kMaxBytes / (qint64{1024} * 1024));
}

QString PropertyListCheck::problem(const QByteArray& data)
{
    if (QString tooLarge = sizeProblem(data.size()); !tooLarge.isEmpty())
        return tooLarge;
    return data.startsWith("bplist00") ? binaryProblem(data) : xmlProblem(data);
}

QString PropertyListCheck::xmlProblem(const QByteArray& data)
{
    QXmlStreamReader xml(data);
    int depth = 0;
    qint64 values = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // Every element is a value but <plist> itself, one level above the root.
            if (++depth > kMaxDepth + 1)
                return tooDeep();
            if (++values > kMaxValues)
                return tooMany();
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters:
            if (xml.text().contains(QChar(0)))
                return kNulCharacter;
            break;
        default: break;
        }
    }
    if (xml.hasError())
        return QStringLiteral("not well-formed XML (line %1: %2)").arg(xml.lineNumber()).arg(xml.errorString());
    return {};
}

QString PropertyListCheck::binaryProblem(const QByteArray& data)
{
    BinaryObjects objects(data);
    if (!objects.readTable())
        return QStringLiteral("the binary property list's object table is damaged");

    // Depth first from the root with the path on a stack: an object met again on the path is
    // a cycle. Each object is looked at once and remembers how deep it reaches and how many
    // values it stands for, counted again wherever it is referred to, as libplist reads it.
    enum class State { New, OnPath, Done };
    struct Frame {
        quint64 index;
        std::vector<quint64> children;
        std::size_t next = 0;
    };
    std::vector<State> states(objects.count(), State::New);
    std::vector<int> depths(objects.count(), 0);
    std::vector<qint64> values(objects.count(), 0);
    std::vector<Frame> path;
    const auto enter = [&](quint64 index) -> QString {
        if (int(path.size()) >= kMaxDepth)
            return tooDeep();
        bool holdsNul = false;
        auto children = objects.children(index, &holdsNul);
        if (!children)
            return QStringLiteral("object %1 of the binary property list is damaged").arg(index);
        if (holdsNul)
            return kNulCharacter;
        states[index] = State::OnPath;
        path.push_back({index, std::move(*children)});
        return {};
    };
    if (QString why = enter(objects.root()); !why.isEmpty())
        return why;
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next < frame.children.size()) {
            const quint64 child = frame.children[frame.next++];
            QString why;
            if (states[child] == State::OnPath)
                why = QStringLiteral("the binary property list refers to itself in a cycle");
            else if (states[child] == State::New)
                why = enter(child);
            else if (int(path.size()) + depths[child] > kMaxDepth)
                why = tooDeep();
            if (!why.isEmpty())
                return why;
            continue;
        }
        int depth = 0;
        qint64 count = 1;
        for (const quint64 child : frame.children) {
            depth = std::max(depth, depths[child]);
            count = std::min(count + values[child], kMaxValues + 1);
        }
        if (count > kMaxValues)
            return tooMany();
        depths[frame.index] = depth + 1;
        values[frame.index] = count;
        states[frame.index] = State::Done;
        path.pop_back();
    }
    return {};
}

}  // namespace platform
