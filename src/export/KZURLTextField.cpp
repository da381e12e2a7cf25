// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/KZURLTextField.h"

// Keeps the link's raw string even when strict parsing leaves the label's URL invalid.
KZURLTextField::KZURLTextField(QWidget* parent) : UrlLabel(parent) {}

void KZURLTextField::setLinkString(const LinkText& link)
{
    _linkString = link.link;
    setUrl(QUrl(link.link, QUrl::StrictMode));
    setStringValue(link.title);
}
