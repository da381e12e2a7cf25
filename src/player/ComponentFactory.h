#pragma once

#include "engine/com/ComTypes.h"

// Class identifiers of the engine components this library makes.
inline constexpr GUID CLSID_CMediaPlayer = {0xe1b70031, 0x982e, 0x4a37, {0xa3, 0xbb, 0x45, 0x90, 0x91, 0x29, 0xee, 0x74}};
inline constexpr GUID CLSID_CVolumeSetting = {0x767df843, 0xaf4d, 0x4f69, {0x9a, 0x73, 0x2a, 0x7a, 0xd1, 0x82, 0x79, 0x10}};
inline constexpr GUID CLSID_CAudioProcess = {0x5b46d245, 0xe891, 0x46d8, {0x9f, 0x0c, 0xae, 0x24, 0xd8, 0x94, 0x84, 0x65}};
inline constexpr GUID CLSID_CVideoSlider = {0xbbf3063e, 0x4250, 0x4fbf, {0x83, 0x37, 0x5f, 0x0b, 0x67, 0xc8, 0xdf, 0xd7}};

// Makes the component of class `clsid` and stores its interface `iid` (one reference) in
// `*object`. NLE_NOT_FOUND for a class neither this library nor a registered maker makes,
// NLE_NO_INTERFACE when the component lacks the interface; `*object` is null on every failure.
int32_t CoCreateInstance(const GUID& clsid, const GUID& iid, void** object);

// Makes a new component and hands over its one reference, or returns null.
using ComponentMaker = IUnknown* (*)();
// Lets a library above this one add a class that CoCreateInstance makes (the export's
// components, for example). Registering a class again replaces its maker; safe on any thread.
void registerComponentClass(const GUID& clsid, ComponentMaker maker);
