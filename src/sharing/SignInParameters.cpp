#include "sharing/SignInParameters.h"

namespace sharing {

const SignInParameters& SignInParameters::youtube()
{
    static const SignInParameters parameters{QStringLiteral("YoutubeAuthorInfoKey"), QStringLiteral("google"),
                                             QStringLiteral("Youtube"), &ShareAuthorDelegate::youtubeAuthrizeDidChanged};
    return parameters;
}

const SignInParameters& SignInParameters::facebook()
{
    static const SignInParameters parameters{QStringLiteral("FacebookAuthorInfoKey"), QStringLiteral("facebook"),
                                             QStringLiteral("Facebook"), &ShareAuthorDelegate::facebookAuthrizeDidChanged};
    return parameters;
}

}  // namespace sharing
