// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StringsFile.h"

#include <QFile>
#include <QtDebug>

#include <optional>

namespace platform {
namespace {

// Turns the text of a strings table into a hash in one forward pass. parse() runs a Parser over
// the text, and load() feeds it a file decoded as UTF-8. The parser's methods share one position:
// run() reads key, equals sign, value and semicolon in turn, and each helper leaves the position
// just past what it took. The first syntax error discards the pairs read so far, so the result is
// the whole table or none.
class Parser {
public:
    explicit Parser(const QString& text) : _text(text) {}

    std::optional<QHash<QString, QString>> run()
    {
        QHash<QString, QString> table;
        // Skipping comes before the end test, so blanks or comments after the last pair end the
        // loop instead of failing as a missing key. A text of nothing else gives an empty but
        // valid table.
        while (skipSpaceAndComments(), _pos < _text.size()) {
            const auto key = quoted();
            if (!key || !expect('='))
                return std::nullopt;
            skipSpaceAndComments();
            const auto value = quoted();
            if (!value || !expect(';'))
                return std::nullopt;
            // A key given twice keeps its last value.
            table.insert(*key, *value);
        }
        return table;
    }

private:
    void skipSpaceAndComments()
    {
        while (_pos < _text.size()) {
            if (_text[_pos].isSpace()) {
                ++_pos;
            } else if (_text.mid(_pos, 2) == QLatin1String("/*")) {
                const qsizetype end = _text.indexOf(QLatin1String("*/"), _pos + 2);
                _pos = end < 0 ? _text.size() : end + 2;
            } else if (_text.mid(_pos, 2) == QLatin1String("//")) {
                const qsizetype end = _text.indexOf(QLatin1Char('\n'), _pos);
                _pos = end < 0 ? _text.size() : end + 1;
            } else {
                return;
            }
        }
    }

    bool expect(QChar c)
    {
        skipSpaceAndComments();
        if (_pos >= _text.size() || _text[_pos] != c)
            return false;
        ++_pos;
        return true;
    }

    // Expects the position on the opening quote, hence the skipping before each call; a text that
    // ends inside the string gives nullopt.
    std::optional<QString> quoted()
    {
        if (_pos >= _text.size() || _text[_pos] != QLatin1Char('"'))
            return std::nullopt;
        ++_pos;
        QString out;
        while (_pos < _text.size()) {
            const QChar c = _text[_pos++];
            if (c == QLatin1Char('"'))
                return out;
            if (c != QLatin1Char('\\')) {
                out.append(c);
                continue;
            }
            if (_pos >= _text.size())
                return std::nullopt;
            const QChar e = _text[_pos++];
            if (e == QLatin1Char('n'))
                out.append(QLatin1Char('\n'));
            else if (e == QLatin1Char('t'))
                out.append(QLatin1Char('\t'));
            else if (e == QLatin1Char('r'))
                out.append(QLatin1Char('\r'));
            else if (e == QLatin1Char('U') || e == QLatin1Char('u')) {
                bool ok = false;
                const uint code = _text.mid(_pos, 4).toUInt(&ok, 16);
                // mid() returns fewer than four characters near the end, and "41" alone would
                // still convert, so the length is checked too. With all four, \U0041 gives "A".
                if (!ok || _pos + 4 > _text.size())
                    return std::nullopt;
                out.append(QChar(static_cast<char16_t>(code)));
                _pos += 4;
            } else
                out.append(e);
        }
        return std::nullopt;
    }

    const QString& _text;
    qsizetype _pos = 0;
};

}  // namespace

QHash<QString, QString> StringsFile::parse(const QString& text, bool* ok)
{
    std::optional<QHash<QString, QString>> table = Parser(text).run();
    if (ok)
        *ok = table.has_value();
    return table.value_or(QHash<QString, QString>());
}

QHash<QString, QString> StringsFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "strings table cannot be read:" << path << file.errorString();
        return {};
    }
    bool ok = false;
    QHash<QString, QString> table = parse(QString::fromUtf8(file.readAll()), &ok);
    if (!ok)
        qWarning().noquote() << "strings table is malformed:" << path;
    return table;
}

}  // namespace platform
