// SPDX-License-Identifier: GPL-3.0-or-later
#include "sharing/YouTubeControl.h"

#include "platform/Bundle.h"
#include "sharing/OAuthEndpoints.h"
#include "sharing/ReplyGuard.h"
#include "sharing/TokenRequest.h"
#include "sharing/YouTubeControlDelegate.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>

namespace sharing {

namespace {

// Talks to YouTube for the signed-in account: it reads the category list, tests the connection and
// uploads one file at a time. The setters only keep values, and upLoadVideo() copies them into a
// new ResumableUpload, so they must be called before it. Results go to _delegate, which may be
// null and is tested as each answer arrives. One category request serves the list, the connection
// test and the token check alike.
Q_LOGGING_CATEGORY(lcYouTube, "editor.sharing.youtube")

constexpr int kTransferTimeoutMs = 30000;
// 4 << 20 is 4194304 bytes, the bound given to ReplyGuard for a category reply.
constexpr qint64 kLargestReply = 4 << 20;

// A missing key gives an empty string, and blanks around a value do not get into the URLs.
QString setting(const char* key)
{
    return platform::Bundle::mainBundle().objectForInfoDictionaryKey(QLatin1String(key)).toString().trimmed();
}

}  // namespace

YouTubeControl::Endpoints YouTubeControl::Endpoints::fromSettings()
{
    return {QUrl(setting("YoutubeCategoriesUrl")), QUrl(setting("YoutubeUploadUrl")), setting("YoutubeWatchUrlFormat")};
}

YouTubeControl::YouTubeControl(Endpoints endpoints, QObject* parent) : QObject(parent), _endpoints(std::move(endpoints))
{
}

YouTubeControl::~YouTubeControl() = default;

void YouTubeControl::setVideoTitle(const QString& title)
{
    // Only an empty title is replaced; one made of blanks is kept.
    _strVideoTitle = title.isEmpty() ? QStringLiteral("My Video") : title;
}

QNetworkReply* YouTubeControl::getCategories()
{
    // The token goes along only when the address passes the check; otherwise the request is still
    // sent, but without it.
    const bool withToken = OAuthEndpoints::isSafeEndpoint(_endpoints.categories);
    QNetworkReply* reply = _network.get(TokenRequest::make(_endpoints.categories, kTransferTimeoutMs,
                                                           withToken ? _strAccessToken.toUtf8() : QByteArray()));
    ReplyGuard::watch(reply, ReplyGuard::Request::Small, kLargestReply, kTransferTimeoutMs);
    return reply;
}

void YouTubeControl::getYouTubeCategories()
{
    QNetworkReply* reply = getCategories();
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Deferred, because the reply is still emitting the signal and its body is read below.
        reply->deleteLater();
        const Categories categories = readCategories(ReplyGuard::bodyOf(reply, kLargestReply));
        qCInfo(lcYouTube) << "Fetcher youtube category"
                          << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!_delegate)
            return;
        if (categories.answer < 0)
            _delegate->setPopUpCategory(categories.labels, categories.terms);
        else
            _delegate->YouTubeError(categories.answer);
        // Sent after a good list as well as a bad one: the delegate takes 2 as the end of the
        // request.
        _delegate->YouTubeError(2);
    });
}

YouTubeControl::Categories YouTubeControl::readCategories(const QByteArray& reply)
{
    Categories categories;
    const QJsonDocument document = QJsonDocument::fromJson(reply);
    // An empty or cut-off body does not parse and ends here too, with the default answer.
    if (!document.isObject() || !document.object().value(QLatin1String("items")).isArray())
        return categories;
    for (const auto& item : document.object().value(QLatin1String("items")).toArray()) {
        const QJsonObject snippet = item.toObject().value(QLatin1String("snippet")).toObject();
        const QString term = item.toObject().value(QLatin1String("id")).toString();
        // An entry without an id could not be named in an upload's metadata. Skipping before
        // either append keeps labels and terms the same length, so one index fits both.
        if (!snippet.value(QLatin1String("assignable")).toBool() || term.isEmpty())
            continue;
        const QString label = snippet.value(QLatin1String("title")).toString();
        categories.labels << (label.isEmpty() ? term : label);
        categories.terms << term;
    }
    // A list whose entries were all skipped gives 1; a single usable entry gives -1, which the
    // caller reads as success.
    categories.answer = categories.terms.isEmpty() ? 1 : -1;
    return categories;
}

void YouTubeControl::isLinkYouTube()
{
    QNetworkReply* reply = getCategories();
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (!_delegate)
            return;
        // Only the reply's error state counts here; the list in it is not read.
        if (reply->error() == QNetworkReply::NoError)
            _delegate->linkingYoutube();
        else
            _delegate->YouTubeError(4);
    });
}

// No user name or password is used: whether the category request succeeds decides the outcome.
void YouTubeControl::verificationUsernameAndPassword()
{
    QNetworkReply* reply = getCategories();
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            qCInfo(lcYouTube) << "token check:" << reply->errorString();
        if (!_delegate)
            return;
        if (reply->error() == QNetworkReply::NoError)
            _delegate->verfyUserSuccess();
        else
            _delegate->verfyUserFailed();
    });
}

QStringList YouTubeControl::keywordsWithString(const QString& text)
{
    // "a, b,,c " gives "a", "b" and "c".
    QStringList keywords;
    for (const QString& keyword : text.split(u',')) {
        if (!keyword.trimmed().isEmpty())
            keywords << keyword.trimmed();
    }
    return keywords;
}

QByteArray YouTubeControl::uploadMetadata() const
{
    QJsonObject snippet{{QStringLiteral("title"), _strVideoTitle},
                        {QStringLiteral("description"), _strVideoDescription},
                        {QStringLiteral("tags"), QJsonArray::fromStringList(keywordsWithString(_strkeyWord))}};
    // Without a category the field is left out rather than sent empty.
    if (!_strCategory.trimmed().isEmpty())
        snippet.insert(QStringLiteral("categoryId"), _strCategory.trimmed());
    const QJsonObject status{
        {QStringLiteral("privacyStatus"), _isPrivate ? QStringLiteral("private") : QStringLiteral("public")}};
    return QJsonDocument(QJsonObject{{QStringLiteral("snippet"), snippet}, {QStringLiteral("status"), status}})
        .toJson(QJsonDocument::Compact);
}

void YouTubeControl::upLoadVideo(const QString& path)
{
    // A running upload is stopped before its object is replaced below.
    stopUpload();
    ResumableUpload::Settings settings;
    settings.sessionUrl = _endpoints.upload;
    settings.accessToken = _strAccessToken.toUtf8();
    settings.metadata = uploadMetadata();
    settings.chunkSize = _chunkSize;
    settings.retryDelayMs = _retryDelayMs;
    settings.renewToken = [this](const ResumableUpload::TokenRenewed& done) {
        if (!_delegate) {
            done({}, true);
            return;
        }
        // The answer may come after this object is gone; `done` is then not called.
        _delegate->renewUploadToken([self = QPointer<YouTubeControl>(this), done](const QString& token, bool refused) {
            if (!self)
                return;
            // Kept for later requests as well; an empty answer leaves the old token in place.
            if (!token.isEmpty())
                self->_strAccessToken = token;
            done(token.toUtf8(), refused);
        });
    };
    _upload = std::make_unique<ResumableUpload>(settings);
    connect(_upload.get(), &ResumableUpload::progress, this, [this](qint64 sent, qint64 total) {
        const std::optional<int> percent = uploadPercent(sent, total);
        if (_delegate && percent)
            _delegate->upLoadProcess(*percent);
    });
    connect(_upload.get(), &ResumableUpload::finished, this, &YouTubeControl::uploadFinished);
    connect(_upload.get(), &ResumableUpload::failed, this, [this](int code, const QString& message) {
        qCInfo(lcYouTube) << "upload failed:" << code << message;
        if (_delegate)
            _delegate->upLoadFailed(code, message);
    });
    // A refused address is reported through the delegate, and the new upload object stays
    // unstarted.
    if (!OAuthEndpoints::isSafeEndpoint(_endpoints.upload)) {
        if (_delegate)
            _delegate->upLoadFailed(0, QStringLiteral("no upload address"));
        return;
    }
    _upload->start(path);
}

void YouTubeControl::uploadFinished(const QByteArray& reply)
{
    // A reply that is not a JSON object also yields an empty id, and so the same failure as a
    // missing one.
    const QString id = QJsonDocument::fromJson(reply).object().value(QLatin1String("id")).toString();
    if (!_delegate)
        return;
    if (id.isEmpty())
        _delegate->upLoadFailed(200, QStringLiteral("the service gave no video id"));
    else
        _delegate->upLoadSuccess(watchLink(id));
}

std::optional<int> YouTubeControl::uploadPercent(qint64 sent, qint64 total)
{
    // Without a known size there is no percentage, and zero would be divided by. Fractions are cut
    // off: 999 of 1000 bytes gives 99.
    if (total <= 0)
        return std::nullopt;
    return int(double(sent) * 100.0 / double(total));
}

QString YouTubeControl::watchLink(const QString& videoId) const
{
    QString format = _endpoints.watchFormat;
    return format.replace(QLatin1String("%@"), QString::fromLatin1(QUrl::toPercentEncoding(videoId)));
}

void YouTubeControl::pauseClicked()
{
    if (isUploading())
        _upload->pause();
}

void YouTubeControl::resumeClicked()
{
    if (isUploading())
        _upload->resume();
}

// Switches between the two states by asking the upload itself, while pauseClicked() and
// resumeClicked() each ask for one of them.
void YouTubeControl::pauseUploadClicked()
{
    if (!isUploading())
        return;
    if (_upload->isPaused())
        _upload->resume();
    else
        _upload->pause();
}

void YouTubeControl::stopUpload()
{
    // The stopped object is kept until the next upLoadVideo() replaces it.
    if (_upload)
        _upload->stop();
}

}  // namespace sharing
