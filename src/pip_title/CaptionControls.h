// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>

#include <array>
#include <vector>

class ColorWell;
class CustomPopUpButton;
class CustomTextView;
class QAbstractButton;

// The title editor's one set of controls, shared by its line editors: the selected line's
// editor binds them to itself (bind), which first drops the previous line editor's bindings.
struct CaptionControls {
    CustomTextView* text = nullptr;
    CustomPopUpButton* fontFamily = nullptr;
    CustomPopUpButton* fontSize = nullptr;
    ColorWell* textColor = nullptr;
    ColorWell* borderColor = nullptr;
    QAbstractButton* bold = nullptr;
    QAbstractButton* italic = nullptr;
    // Left, centre, right.
    std::array<QAbstractButton*, 3> alignment{};

    bool isComplete() const;
    // Drops the current bindings and keeps `connections` as the new ones.
    void bind(std::vector<QMetaObject::Connection> connections);
    void unbind();

private:
    std::vector<QMetaObject::Connection> _bound;
};
