// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/UrlLabel.h"

// The sharing window's link: a title shown bold, blue and underlined that opens its link
// (http and https only) when clicked, never selected or edited.
class KZURLTextField : public UrlLabel {
    Q_OBJECT
public:
    explicit KZURLTextField(QWidget* parent = nullptr);

    void setLinkString(const QString& link, const QString& title);
    QString linkString() const { return _linkString; }
    QString titleString() const { return stringValue(); }

private:
    QString _linkString;
};
