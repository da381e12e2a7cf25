// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/program/ProjectFormat.h"

#include "engine/interfaces/INLEResource.h"

#include <QXmlStreamWriter>

namespace engine::ProjectFormat {
namespace {

// XML 1.0 cannot hold most control characters even when escaped, so text passes through a writing
// and a reading function that agree on a second attribute name ending in this suffix. The two
// predicates beside them sort resources by kind alone and look at no path.
const QString kBase64Suffix = QStringLiteral("-base64");

// True when every character of `text` can stand in an XML 1.0 document.
bool isXmlText(const QString& text)
{
    // A high surrogate followed by a low one is a single character above U+FFFF, so both units are
    // passed over together. Half a pair on its own reaches the test below and fails it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        const bool allowed = c == u'\t' || c == u'\n' || c == u'\r'
                             || (c >= 0x20 && !QChar::isSurrogate(c) && c != 0xFFFE && c != 0xFFFF);
        if (!allowed)
            return false;
    }
    return true;
}

}  // namespace

bool isMediaFileKind(int64_t kind)
{
    return kind == NLE_RESOURCE_VIDEO || kind == NLE_RESOURCE_AUDIO || kind == NLE_RESOURCE_IMAGE;
}

bool isFileKind(int64_t kind)
{
    return isMediaFileKind(kind) || kind == NLE_RESOURCE_PIP_OBJECT || kind == NLE_RESOURCE_PIP_IMAGE_OBJECT;
}

void writeTextAttribute(QXmlStreamWriter& writer, const QString& name, const QString& value)
{
    if (isXmlText(value))
        writer.writeAttribute(name, value);
    else
        writer.writeAttribute(name + kBase64Suffix, QString::fromLatin1(value.toUtf8().toBase64()));
}

std::optional<QString> textAttribute(const QXmlStreamAttributes& attributes, const QString& name)
{
    // The plain form wins when a file carries both.
    if (attributes.hasAttribute(name))
        return attributes.value(name).toString();
    if (!attributes.hasAttribute(name + kBase64Suffix))
        return std::nullopt;
    // Decoding is strict: one stray character refuses the whole value instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(attributes.value(name + kBase64Suffix).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return QString::fromUtf8(*decoded);
}

}  // namespace engine::ProjectFormat
