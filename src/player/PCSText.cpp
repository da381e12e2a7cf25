// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PCSText.h"

#include <cwchar>

namespace playback {
namespace {

// Sets the text, font, colour and position of an overlay by changing the values its stage holds.
// The text is also kept here as a wide string, since GetText() hands out a pointer to it, while
// the colour is read back from the stage.
constexpr std::size_t kLongestFamily = 31;
constexpr int32_t kLargestSize = 400;

}  // namespace

int32_t PCSText::SetText(const wchar_t* text)
{
    std::lock_guard guard(_textMutex);
    _text = text ? text : L"";
    _stage->change([&](TextStage::Text& now) { now.text = QString::fromStdWString(_text); });
    return NLE_OK;
}

int32_t PCSText::GetText(const wchar_t** text)
{
    if (!text)
        return NLE_INVALID_ARG;
    // The caller gets a pointer into _text, not a copy: it holds until the next SetText() or the
    // end of this object.
    std::lock_guard guard(_textMutex);
    *text = _text.c_str();
    return NLE_OK;
}

int32_t PCSText::SetFont(const wchar_t* family, int32_t size)
{
    // A refused font leaves the earlier family and size in place.
    if (!family || std::wcslen(family) > kLongestFamily || size < 1 || size > kLargestSize)
        return NLE_INVALID_ARG;
    _stage->change([&](TextStage::Text& now) {
        now.family = QString::fromWCharArray(family);
        now.size = size;
    });
    return NLE_OK;
}

int32_t PCSText::SetColor(uint32_t color)
{
    // Red sits in the lowest byte: 0x00FF8000 is red 0, green 128, blue 255. The top byte is
    // dropped.
    _stage->change(
        [&](TextStage::Text& now) { now.colour = QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff); });
    return NLE_OK;
}

uint32_t PCSText::GetColor()
{
    const QColor colour = _stage->text().colour;
    return uint32_t(colour.red()) | uint32_t(colour.green()) << 8 | uint32_t(colour.blue()) << 16;
}

int32_t PCSText::SetPosition(int32_t x, int32_t y)  // NOLINT(bugprone-easily-swappable-parameters): x, y of one point
{
    _stage->change([&](TextStage::Text& now) {
        now.x = x;
        now.y = y;
    });
    return NLE_OK;
}

}  // namespace playback
