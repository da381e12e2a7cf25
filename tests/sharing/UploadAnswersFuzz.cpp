// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for what the upload services answer: the input's first line is a resumable
// upload's Range header, the rest a reply body, read as the YouTube category list, as a token
// endpoint's reply and as the keyring's form of the tokens. Each is read or refused, never a
// crash: the range names a place inside the file or is refused, the category lists pair up,
// and tokens read from a reply keep what they hold through the keyring's form. See
// src/engine/README.md for how to run it.

#include "sharing/OAuthTokens.h"
#include "sharing/ResumableUpload.h"
#include "sharing/YouTubeControl.h"
#include "support/FuzzChecks.h"

#include <QJsonDocument>

using fuzzsupport::check;

namespace {

constexpr qint64 kFileSize = qint64{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray range = lineEnd < 0 ? input : input.left(lineEnd);
    const QByteArray body = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);

    const qint64 offset = sharing::ResumableUpload::offsetOfRange(range, kFileSize);
    check(offset == -1 || (offset >= 0 && offset <= kFileSize));

    const auto categories = sharing::YouTubeControl::readCategories(body);
    check(categories.labels.size() == categories.terms.size()
          && (categories.answer == -1) == !categories.terms.isEmpty());
    check(categories.answer == -1 || categories.answer == 0 || categories.answer == 1);

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    const sharing::OAuthTokens tokens =
        sharing::OAuthTokens::fromTokenReply(QJsonDocument::fromJson(body).object(), now);
    if (!tokens.isEmpty()) {
        const sharing::OAuthTokens kept = sharing::OAuthTokens::fromSerialized(tokens.serialized());
        check(kept.access == tokens.access && kept.refresh == tokens.refresh && kept.expiry == tokens.expiry);
    }
    sharing::OAuthTokens::fromSerialized(body);
    return 0;
}
