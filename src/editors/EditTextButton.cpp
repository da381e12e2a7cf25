// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/EditTextButton.h"

#include "model/core/SettingGrey.h"
#include "platform/Bundle.h"
#include "toolkit/MyCustomButton.h"

// Makes the text buttons of the edit windows: the look picks the base of the picture names, a
// suffix completes it for the normal and the pressed state, and the title is localized here, so
// callers pass the untranslated text.
QString editButtonSlice(EditButtonLook look)
{
    return look == EditButtonLook::Reset ? QStringLiteral("mediaEdit_restBtn") : QStringLiteral("mediaEdit_returnBtn");
}

QColor editTextColour()
{
    return AppSettingGrey(QStringLiteral("EditViewTextColor")).value_or(QColor(Qt::white));
}

MyCustomButton* makeEditTextButton(const QString& title, EditButtonLook look, QWidget* parent)
{
    const QString set = QStringLiteral("EditImage");
    auto* button = new MyCustomButton(parent);
    // For Return the two names come out as "mediaEdit_returnBtn_normal" and
    // "mediaEdit_returnBtn_down".
    button->setSliceName(editButtonSlice(look) + QStringLiteral("_normal"), set);
    button->setAlternateImageName(editButtonSlice(look) + QStringLiteral("_down"), set);
    button->setTitle(platform::LocalizedString(title));
    button->setTextColor(editTextColour());
    button->setFixedSize(71, 25);
    return button;
}
