// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/KZTabViewButtonCell.h"

// A title button of a KZTabView: 30 points high, drawn as a KZTabViewButtonCell, its title in
// the small control font; it takes keyboard focus (Space opens its page).
class KZTabViewButton : public KZTabViewButtonCell {
    Q_OBJECT
public:
    explicit KZTabViewButton(const QString& title, QWidget* parent = nullptr);
};
