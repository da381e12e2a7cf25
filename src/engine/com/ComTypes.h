// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The ground every engine interface stands on: interface identifiers, the result codes and
// IUnknown. Interfaces are abstract classes; their methods follow the order of the engine's
// tables. Times are signed 64-bit milliseconds and text is zero-terminated wchar_t (UTF-32).

static_assert(sizeof(wchar_t) == 4, "engine text is UTF-32 in wchar_t");

// A 128-bit interface identifier.
struct GUID {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
            return false;
        for (int i = 0; i < 8; ++i) {
            if (a.data4[i] != b.data4[i])
                return false;
        }
        return true;
    }
};

// Results of engine calls: 0 is success, everything else a failure.
enum NLEResult : int32_t {
    NLE_OK = 0,
    NLE_FAIL = 1,             // the operation failed (also the answer of a listener without callback)
    NLE_INVALID_ARG = 2,      // a null pointer, a value out of its range, an object of another engine
    NLE_NOT_FOUND = 3,        // no such clip, track or property
    NLE_OUT_OF_RANGE = 4,     // an index past the end of a list
    NLE_NOT_IMPLEMENTED = 5,  // this object does not offer the operation (yet)
    NLE_FILE_ERROR = 6,       // a file could not be read or written
    NLE_FORMAT_ERROR = 7,     // a file is not a project file, or is damaged
    NLE_VERSION_ERROR = 8,    // a project file of a format version this engine does not read
    NLE_NO_INTERFACE = 9,     // QueryInterface: the object does not offer that interface
};

inline constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

// Reference-counted base of every interface. An object starts with one reference, owned by
// whoever created it; `Release` destroys it when the count reaches zero. Out-parameters that
// hand out an interface hand out one reference, which the receiver releases (use ComPtr).
class IUnknown {
public:
    static constexpr const GUID& iid() { return IID_IUnknown; }

    // On success stores a referenced pointer to the asked interface in `*object`; on failure
    // stores nullptr and answers NLE_NO_INTERFACE.
    virtual int32_t QueryInterface(const GUID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;   // returns the new count
    virtual uint32_t Release() = 0;  // returns the new count

protected:
    ~IUnknown() = default;
};
