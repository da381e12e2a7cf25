// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the property list reader, as user defaults and the program's own
// lists reach it (a file damaged by a crash or by hand): any input is either refused with a
// reason or read; what is read is written again in both formats and must read back; and a
// user's file that is damaged is set aside, never half read. See src/engine/README.md for how
// to run it.

#include "platform/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir folder;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString problem;
    const QVariant tree = platform::PropertyList::fromData(input, &problem);
    if (tree.isValid() == !problem.isEmpty())
        std::abort();
    if (tree.isValid()) {
        for (const auto format : {platform::PropertyList::Format::Xml, platform::PropertyList::Format::Binary}) {
            const QByteArray written = platform::PropertyList::toData(tree, format);
            if (written.isEmpty() || !platform::PropertyList::fromData(written).isValid())
                std::abort();
        }
    }

    const QString path = folder.filePath(QStringLiteral("list.plist"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        std::abort();
    file.close();
    const QVariantMap read = platform::PropertyList::readUserDictionary(path);
    if (tree.typeId() == QMetaType::QVariantMap && read.size() != tree.toMap().size())
        std::abort();
    QFile::remove(path + QStringLiteral(".damaged"));
    return 0;
}
