// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/HostilePropertyLists.h"

#include <QtEndian>

namespace testsupport {
namespace {

// Makes property lists meant to strain a parser by nesting, self-reference, NUL characters or
// size. The XML lists are text put into a common wrapper. The binary ones are put together from a
// vector of objects that refer to each other by index, with the offset table and trailer added
// after them. hostilePropertyLists gives each list a name and returns them together.
constexpr int kLevels = 100'000;

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// A binary property list of `objects` (each a marker and its bytes, references four bytes
// wide) whose root is the first object.
QByteArray binaryList(const std::vector<QByteArray>& objects)
{
    QByteArray data("bplist00");
    std::vector<quint32> offsets;
    for (const QByteArray& object : objects) {
        // Taken before the object is appended, so it is where the object starts: 8 for the first,
        // just after the header.
        offsets.push_back(quint32(data.size()));
        data += object;
    }
    const quint64 table = quint64(data.size());
    for (const quint32 offset : offsets)
        data += bigEndian32(offset);
    // The 32-byte trailer: six zero bytes, the widths of an offset and of a reference (4 each),
    // then the object count, the root's index (0) and the place where the offset table starts.
    data += QByteArray(6, '\0') + char(4) + char(4) + bigEndian64(objects.size()) + bigEndian64(0) + bigEndian64(table);
    return data;
}

QByteArray reference(quint32 index)
{
    return bigEndian32(index);
}

// A dictionary of one key and one string value.
QByteArray binaryDictionary(const QByteArray& key, const QByteArray& value)
{
    // 0xD1 marks a dictionary of one pair, the key's reference before the value's. The dictionary
    // is object 0, so the key is 1 and the value 2.
    return binaryList({QByteArray(1, char(0xD1)) + reference(1) + reference(2), key, value});
}

QByteArray xmlList(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

}  // namespace

std::vector<HostilePropertyList> hostilePropertyLists()
{
    std::vector<HostilePropertyList> lists;
    // The length is given because a QByteArray made from a bare C string would end at the NUL.
    lists.push_back({"xml-nul-in-string", xmlList(QByteArray("<dict><key>a</key><string>x\0y</string></dict>", 45))});
    lists.push_back({"xml-nul-in-key", xmlList(QByteArray("<dict><key>a\0b</key><string>xy</string></dict>", 46))});
    lists.push_back({"xml-nul-reference", xmlList("<dict><key>a</key><string>x&#0;y</string></dict>")});
    lists.push_back({"xml-100000-levels",
                     xmlList(QByteArray("<array>").repeated(kLevels) + QByteArray("</array>").repeated(kLevels))});
    // "x\0y" as ASCII, and a key "a\0" as UTF-16.
    lists.push_back({"binary-nul-in-string", binaryDictionary(QByteArray("\x51"
                                                                         "a",
                                                                         2),
                                                              QByteArray("\x53x\0y", 4))});
    lists.push_back({"binary-nul-in-key", binaryDictionary(QByteArray("\x62\0a\0\0", 5), QByteArray("\x51v", 2))});
    std::vector<QByteArray> nested;
    nested.reserve(kLevels);
    // Array 0 holds array 1, and so on up to array 99,998, which holds the empty array added after
    // the loop.
    for (int level = 0; level + 1 < kLevels; ++level)
        nested.push_back(QByteArray(1, char(0xA1)) + reference(quint32(level + 1)));
    nested.emplace_back(1, char(0xA0));
    lists.push_back({"binary-100000-levels", binaryList(nested)});
    lists.push_back({"binary-cycle", binaryList({QByteArray(1, char(0xA1)) + reference(0)})});
    // 30 arrays, each holding the next twice: 2^30 values for libplist to copy out.
    constexpr int kDoublings = 30;
    // The file itself takes only 435 bytes: 8 of header, 30 arrays of 9, one empty array of 1, 31
    // offsets of 4 and the trailer of 32.
    std::vector<QByteArray> doubling;
    doubling.reserve(kDoublings + 1);
    for (int level = 0; level < kDoublings; ++level)
        doubling.push_back(QByteArray(1, char(0xA2)) + reference(quint32(level + 1)) + reference(quint32(level + 1)));
    doubling.emplace_back(1, char(0xA0));
    lists.push_back({"binary-billion-values", binaryList(doubling)});
    // A well-formed list, only larger than any the editor writes.
    lists.push_back({"xml-over-16-mb", xmlList("<dict><key>a</key><string>"
                                               + QByteArray(qsizetype{16} * 1024 * 1024, 'a') + "</string></dict>")});
    return lists;
}

}  // namespace testsupport
