// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the project file reader: any input is either refused or read, as a
// whole and as far as its properties; what is read is written again and must read back. See src/engine/README.md for
// how to run it.

#include "engine/program/EngineContext.h"
#include "engine/program/ProjectReader.h"
#include "engine/program/ProjectWriter.h"

#include <QBuffer>

#include <cstdlib>

namespace {

const QString kFolder = QStringLiteral("/fuzz");

bool readInto(const QByteArray& bytes, engine::ProjectReader& reader, bool headerOnly = false)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return headerOnly ? reader.readHeader(buffer) : reader.read(buffer, kFolder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto context = std::make_shared<engine::EngineContext>();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    engine::ProjectReader header(context);
    readInto(input, header, true);
    engine::ProjectReader reader(context);
    if (!readInto(input, reader))
        return 0;
    const QByteArray written = engine::ProjectWriter::write(reader.takeContent(), kFolder);
    engine::ProjectReader again(context);
    if (written.isEmpty() || !readInto(written, again))
        std::abort();
    return 0;
}
