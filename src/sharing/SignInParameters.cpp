// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/SignInParameters.h"

#include "model/core/GlobalKeys.h"

namespace sharing {

// Builds the two fixed parameter sets that let one sign-in class serve both pages, each made on
// the first call and handed out by reference from then on.
const SignInParameters& SignInParameters::youtube()
{
    static const SignInParameters parameters{QStringLiteral("YoutubeAuthorInfoKey"), QStringLiteral("google"),
                                             QStringLiteral("Youtube"), PreYoutubeClientIdKey,
                                             &ShareAuthorDelegate::youtubeAuthrizeDidChanged};
    return parameters;
}

const SignInParameters& SignInParameters::facebook()
{
    // The "social" value must differ from the YouTube set's, because SignInTokens files tokens
    // under it.
    static const SignInParameters parameters{QStringLiteral("FacebookAuthorInfoKey"), QStringLiteral("facebook"),
                                             QStringLiteral("Facebook"), PreFacebookClientIdKey,
                                             &ShareAuthorDelegate::facebookAuthrizeDidChanged};
    return parameters;
}

}  // namespace sharing
