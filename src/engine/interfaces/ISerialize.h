// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComTypes.h"

#include <QByteArray>

// The answer of a Save whose disk has no room for the file.
inline constexpr int32_t NLE_DISK_FULL = 10;
// The answer of a save whose project file would be larger than a load reads
// (engine::kMaxProjectFileBytes): nothing is written.
inline constexpr int32_t NLE_TOO_LARGE = 11;

// An integer property of a project file: the file's path and the property's name.
struct NLEFileProperty {
    const wchar_t* path;
    const wchar_t* name;
};

inline constexpr GUID IID_ISerialize = {0x8a624ff6, 0x76b3, 0x427c, {0x9d, 0xdc, 0x33, 0xa4, 0x18, 0xe9, 0xb1, 0xce}};

// Saving and loading a program as a project file (QueryInterface on the program).
class ISerialize : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ISerialize; }

    // Writes the project atomically: beside the target first, then renamed over it. Media paths
    // are also stored relative to the folder of the document path (setDocmentPath, where the
    // file will live once in its place) or, before one is set, of `path`. A failed write
    // answers NLE_DISK_FULL when the disk has no room for the file, else NLE_FILE_ERROR; a file
    // larger than a load reads is not written (NLE_TOO_LARGE).
    virtual int32_t Save(const wchar_t* path) = 0;
    // Reads the project into a new program and takes it over only when the whole file was read;
    // on failure the program keeps its content. A media file missing at its stored path is
    // looked for at its relative path below the file's folder. Raises one missing-media event
    // per media file the project refers to that does not exist.
    virtual int32_t Load(const wchar_t* path) = 0;
    // Reads the integer property `property` names of the project file it names without loading
    // it (the program does not change, no event is raised): NLE_OK, or NLE_NOT_FOUND (value 0)
    // when the file has no such property. NLE_FILE_ERROR, NLE_FORMAT_ERROR or NLE_VERSION_ERROR when the
    // file cannot be read, is not a project file or is of a newer format; a file damaged only
    // after its properties answers NLE_OK here and fails to Load.
    virtual int32_t GetFileIntProperty(NLEFileProperty property, int32_t* value) = 0;
    // The bytes Save would write, in `document`, for a caller that writes the file itself; media
    // paths are stored relative to the folder of the document path (setDocmentPath). Past the
    // most a load reads, NLE_TOO_LARGE and `document` empty.
    virtual int32_t SaveToBytes(QByteArray* document) = 0;

protected:
    ~ISerialize() = default;
};
