// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/LinkText.h"
#include "toolkit/UrlLabel.h"

// The sharing window's link: a title shown bold, blue and underlined that opens its link
// (http and https only) when clicked, never selected or edited.
class KZURLTextField : public UrlLabel {
    Q_OBJECT
public:
    explicit KZURLTextField(QWidget* parent = nullptr);

    void setLinkString(const LinkText& link);
    QString linkString() const { return _linkString; }
    QString titleString() const { return stringValue(); }

private:
    QString _linkString;
};
