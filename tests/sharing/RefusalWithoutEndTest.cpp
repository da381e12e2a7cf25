// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeOAuthProvider.h"
#include "RecordingFacebookDelegate.h"
#include "RecordingYouTubeDelegate.h"
#include "sharing/FacebookControl.h"
#include "sharing/OAuthClient.h"
#include "sharing/YouTubeControl.h"
#include "support/ChildProcess.h"
#include "support/FacebookUploadServer.h"
#include "support/ResumableUploadServer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>
#include <numeric>
#include <optional>

using namespace sharing;
using sharingtest::RecordingFacebookDelegate;
using sharingtest::RecordingYouTubeDelegate;
using testsupport::HttpRequest;
using testsupport::HttpResponse;

namespace {

// The largest answer any of the clients takes (the category list's).
constexpr qint64 kLargestReply = 4 << 20;

// How a request of a client ended, and the bytes of the page the server sent for it.
struct Ending {
    QString failure;
    qint64 sent = 0;
};

qint64 sentInAll(const testsupport::LoopbackHttpServer& server)
{
    return std::accumulate(server.sent.cbegin(), server.sent.cend(), qint64{0});
}

Ending oauthEnding(const HttpResponse& refusal, bool userInfo)
{
    sharingtest::FakeOAuthProvider provider;
    const QString path = userInfo ? QStringLiteral("/userinfo") : QStringLiteral("/token");
    provider.server.handle(path, [&refusal](const HttpRequest&) { return refusal; });
    OAuthClient client(provider.endpoints());
    std::optional<OAuthClient::Reply> reply;
    const auto done = [&reply](const OAuthClient::Reply& answer) { reply = answer; };
    if (userInfo)
        client.userInfo(QStringLiteral("access-1"), done);
    else
        client.refresh(QStringLiteral("refresh-1"), done);
    testsupport::waitUntil([&reply] { return reply.has_value(); }, 60000);
    const char* const outcomes[] = {"ok", "lost connection", "refused", "server error"};
    return {QLatin1String(reply ? outcomes[int(reply->outcome)] : "no answer"), sentInAll(provider.server)};
}

Ending categoriesEnding(const HttpResponse& refusal)
{
    testsupport::LoopbackHttpServer server;
    server.handle(QStringLiteral("/categories"), [&refusal](const HttpRequest&) { return refusal; });
    YouTubeControl control({QUrl(server.url(QStringLiteral("/categories"))), QUrl(), QStringLiteral("%@")});
    RecordingYouTubeDelegate delegate;
    control.setDelegate(&delegate);
    control.setAccessToken(QStringLiteral("access-1"));
    control.getYouTubeCategories();
    testsupport::waitUntil([&delegate] { return delegate.calls.size() == 2; }, 60000);
    return {delegate.calls.join(QLatin1String(" | ")), sentInAll(server)};
}

// The resumable upload, refused when it sends `method`: the session's opening (POST) or a
// chunk (PUT).
Ending resumableEnding(const HttpResponse& refusal, const QString& file, const QByteArray& method)
{
    testsupport::ResumableUploadServer service;
    service.intercept = [&](const HttpRequest& request) -> std::optional<HttpResponse> {
        return request.method == method ? std::optional(refusal) : std::nullopt;
    };
    YouTubeControl control({QUrl(), QUrl(service.uploadUrl()), QStringLiteral("%@")});
    RecordingYouTubeDelegate delegate;
    control.setDelegate(&delegate);
    control.setAccessToken(QStringLiteral("access-1"));
    control.setRetryDelayMs(5);
    control.upLoadVideo(file);
    testsupport::waitUntil([&delegate] { return !delegate.calls.isEmpty(); }, 60000);
    return {delegate.calls.join(QLatin1String(" | ")), sentInAll(service.server)};
}

// The graph API's upload, refused at its start or at its first transfer.
Ending facebookEnding(const HttpResponse& refusal, const QString& file, bool atTransfer)
{
    testsupport::FacebookUploadServer service;
    service.intercept = [&](const HttpRequest& request) -> std::optional<HttpResponse> {
        const bool transfer = request.header("Content-Type").startsWith("multipart/");
        return transfer == atTransfer ? std::optional(refusal) : std::nullopt;
    };
    FacebookControl control(FacebookControl::Endpoints{QUrl(service.uploadUrl())});
    RecordingFacebookDelegate delegate;
    control.setDelegate(&delegate);
    control.setAccessToken(QStringLiteral("fb-access-1"));
    control.setRetryDelayMs(5);
    control.upLoadVideo(file);
    testsupport::waitUntil([&delegate] { return !delegate.calls.isEmpty(); }, 60000);
    return {delegate.calls.join(QLatin1String(" | ")), sentInAll(service.server)};
}

}  // namespace

// Qt's own HTTP takes in the page of a 401 or 407 whole, telling nothing until its end. Each
// request of each client, refused so with a page as good as endless, ends at once with the
// failure of a lost connection, the page cut off near the client's largest answer.
TEST(RefusalWithoutEnd, EveryRequestOfEveryClientEndsAtOnceAsALostConnection)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("movie.mp4"));
    ASSERT_TRUE(testsupport::writeFile(file, QByteArray(qsizetype{300} * 1024, 'v')));
    struct Step {
        const char* name;
        std::function<Ending(const HttpResponse&)> run;
        const char* failure;
    };
    const Step steps[] = {
        {"token", [](const HttpResponse& r) { return oauthEnding(r, false); }, "lost connection"},
        {"account details", [](const HttpResponse& r) { return oauthEnding(r, true); }, "lost connection"},
        {"categories", categoriesEnding, "error 0 | error 2"},
        {"resumable session", [&](const HttpResponse& r) { return resumableEnding(r, file, "POST"); }, "failed 0"},
        {"resumable chunk", [&](const HttpResponse& r) { return resumableEnding(r, file, "PUT"); }, "failed 0"},
        {"graph start", [&](const HttpResponse& r) { return facebookEnding(r, file, false); }, "failed"},
        {"graph transfer", [&](const HttpResponse& r) { return facebookEnding(r, file, true); }, "failed"},
    };
    for (const Step& step : steps) {
        for (const testsupport::Refusal& refusal : testsupport::refusalsWithoutEnd(16 * kLargestReply)) {
            SCOPED_TRACE(std::string(step.name) + ", " + refusal.name);
            QElapsedTimer clock;
            clock.start();
            const Ending ending = step.run(refusal.answer);
            EXPECT_EQ(ending.failure, QLatin1String(step.failure));
            // At once: Qt's own HTTP ends such a reply at the client's time-out, 30 s or more.
            EXPECT_LT(clock.elapsed(), 5000);
            EXPECT_LT(ending.sent, 4 * kLargestReply);
        }
    }
}

// The same refusals with pages that truly have no end, in a child whose address space is
// limited: no client takes in more than it may hold (Qt's own HTTP fills the space and the
// child dies of a failed allocation).
TEST(RefusalWithoutEnd, PagesWithoutEndFillNoMemory)
{
    testsupport::runTestsWithAddressSpaceLimit(
        QStringLiteral("RefusalWithoutEnd.EveryRequestOfEveryClientEndsAtOnceAsALostConnection"), quint64{1} << 30,
        {QLatin1String(testsupport::kPagesWithoutEnd) + QStringLiteral("=1")});
}
