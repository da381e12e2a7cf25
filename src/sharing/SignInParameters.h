// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sharing/ShareAuthorDelegate.h"

#include <QString>

namespace sharing {

// What differs between the YouTube and Facebook pages' sign-in: where the record is kept in
// the user defaults, the service's "social" value, the prefix of its Info.plist settings
// (OAuthEndpoints), the preference that holds the user's own OAuth client id and the delegate
// call made when its state changes.
struct SignInParameters {
    QString defaultsKey;
    QString social;
    QString settingsPrefix;
    QString clientIdPreference;
    void (ShareAuthorDelegate::*authorizeDidChange)(bool);

    static const SignInParameters& youtube();
    static const SignInParameters& facebook();
};

}  // namespace sharing
