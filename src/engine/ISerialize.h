#pragma once

#include "engine/ComTypes.h"

inline constexpr GUID IID_ISerialize = {0x8a624ff6, 0x76b3, 0x427c, {0x9d, 0xdc, 0x33, 0xa4, 0x18, 0xe9, 0xb1, 0xce}};

// Saving and loading a program as a project file (QueryInterface on the program).
class ISerialize : public IUnknown {
public:
    static constexpr const GUID& iid() { return IID_ISerialize; }

    // Writes the project atomically: beside the target first, then renamed over it.
    virtual int32_t Save(const wchar_t* path) = 0;
    // Reads the project into a new program and takes it over only when the whole file was read;
    // on failure the program keeps its content. Raises one missing-media event per media file
    // the project refers to that does not exist.
    virtual int32_t Load(const wchar_t* path) = 0;

protected:
    ~ISerialize() = default;
};
