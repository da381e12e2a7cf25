// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComBase.h"
#include "engine/interfaces/IFontLibrary.h"

#include <QStringList>

namespace engine {

// The font families of the system, as Qt's font database lists them when the library is made.
class FontLibrary final : public ComBase<IFontLibrary> {
public:
    explicit FontLibrary(QStringList families) : _families(std::move(families)) {}

    int32_t GetFamilyCount() override;
    int32_t GetFamilyName(int32_t index, wchar_t* buffer, int32_t capacity) override;

private:
    const QStringList _families;
};

}  // namespace engine
