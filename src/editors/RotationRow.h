// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class ImageButton;

// The inspector's rotation row: a title and four picture buttons, a quarter turn back
// ("-90°") and forward ("+90°"), a mirror left to right ("Horizontal Flip") and top to
// bottom ("Vertical Filp"). The owner connects the buttons.
class RotationRow : public QWidget {
    Q_OBJECT
public:
    explicit RotationRow(QWidget* parent = nullptr);

    ImageButton* back90() const { return _back90; }
    ImageButton* forward90() const { return _forward90; }
    ImageButton* opposite() const { return _opposite; }
    ImageButton* flip() const { return _flip; }

private:
    ImageButton* _back90;
    ImageButton* _forward90;
    ImageButton* _opposite;
    ImageButton* _flip;
};
