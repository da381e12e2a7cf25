// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/KZURLTextField.h"

KZURLTextField::KZURLTextField(QWidget* parent) : UrlLabel(parent) {}

void KZURLTextField::setLinkString(const QString& link, const QString& title)
{
    _linkString = link;
    setUrl(QUrl(link, QUrl::StrictMode));
    setStringValue(title);
}
