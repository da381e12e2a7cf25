// libFuzzer target for the project file reader: any input is either refused or read; what
// is read is written again and must read back. See src/engine/README.md for how to run it.

#include "engine/EngineContext.h"
#include "engine/ProjectReader.h"
#include "engine/ProjectWriter.h"

#include <QBuffer>

#include <cstdlib>

namespace {

bool readInto(const QByteArray& bytes, engine::ProjectReader& reader)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return reader.read(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto context = std::make_shared<engine::EngineContext>();
    engine::ProjectReader reader(context);
    if (!readInto(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), reader))
        return 0;
    const QByteArray written = engine::ProjectWriter::write(reader.takeContent());
    engine::ProjectReader again(context);
    if (written.isEmpty() || !readInto(written, again))
        std::abort();
    return 0;
}
