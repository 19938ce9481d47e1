/*
 * Gets a short text from the update server within limits on time, size and redirects, and decodes
 * it. fetchLatestVersionText() blocks its thread in a local event loop around one ShortTextFetch
 * per attempt and moves on when an attempt gives no body or no valid text. Inside a fetch the size
 * check, the reply's end and the timer all lead to finish(), which acts on the first alone. A
 * request from updateServerRequest() needs guardRedirects() on its reply, which answers each
 * redirect the request leaves pending.
 */
#include "updates/LatestVersionFetch.h"

#include <algorithm>
#include <chrono>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>

#include "updates/ServerWait.h"
#include "updates/UpdateAddress.h"

namespace app::settings::updates {
namespace {

constexpr int kMaximumRedirects = 5;

// A nominal wait for the server as real milliseconds (never 0, which Qt reads as "no limit").
int serverMilliseconds(platform::Clock::Duration nominal) {
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(serverWaitLength(nominal));
    // The upper bound of one day, 86,400,000 ms, keeps the cast to int in range.
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(real.count(), 1, 24 * 3600 * 1000));
}

}  // namespace

QNetworkRequest updateServerRequest(const QUrl& url, platform::Clock::Duration transferTimeout) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaximumRedirects);
    request.setTransferTimeout(serverMilliseconds(transferTimeout));
    return request;
}

void guardRedirects(QNetworkReply* reply) {
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        // A relative target has no host and would fail the check by itself, so it is resolved
        // against the reply's address first.
        if (isPermittedUpdateAddress(reply->url().resolved(target))) {
            Q_EMIT reply->redirectAllowed();
        } else {
            reply->abort();
        }
    });
}

void useDirectConnectionForLoopback(QNetworkAccessManager& manager, const QUrl& url) {
    if (isLoopbackAddress(url)) manager.setProxy(QNetworkProxy::NoProxy);
}

ShortTextFetch::ShortTextFetch(QNetworkAccessManager& manager, const QUrl& url, platform::Clock::Duration bound,
                               bool bypassCache, Done done)
    : m_timer(new QTimer(this)), m_done(std::move(done)) {
    QNetworkRequest request = updateServerRequest(url, bound);
    if (bypassCache) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    m_reply = manager.get(request);
    guardRedirects(m_reply);
    QObject::connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > kMaximumBytes) finish(std::nullopt);
    });
    QObject::connect(m_reply, &QNetworkReply::finished, this, [this] {
        QNetworkReply* reply = m_reply;
        if (reply == nullptr) return;
        // A reply without an HTTP status reads as 0 here and so counts as a failure.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            finish(std::nullopt);
            return;
        }
        // Reading one byte past the limit tells a body of exactly 65,536 bytes, which passes, from
        // a longer one.
        QByteArray body = reply->read(kMaximumBytes + 1);
        if (body.size() > kMaximumBytes) {
            finish(std::nullopt);
            return;
        }
        finish(std::move(body));
    });
    // The transfer timeout starts again whenever bytes move, so a slow trickle could outlast it;
    // this timer bounds the whole fetch.
    m_timer->setSingleShot(true);
    QObject::connect(m_timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    m_timer->start(serverMilliseconds(bound));
}

ShortTextFetch::~ShortTextFetch() {
    m_done = nullptr;
    abort();
}

void ShortTextFetch::abort() {
    m_timer->stop();
    if (QNetworkReply* reply = m_reply) {
        // QNetworkReply::abort() emits finished() at once, so the pointer is cleared and the
        // signals are cut before it. The reply is deleted later because this can run inside one of
        // its own signals.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void ShortTextFetch::finish(std::optional<QByteArray> body) {
    if (m_reply == nullptr) return;
    abort();
    // Moving the callback out first makes it run at most once, and no member is touched after the
    // call.
    if (Done done = std::exchange(m_done, nullptr)) done(std::move(body));
}

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::optional<QString> decodeAscii(const QByteArray& bytes) {
    for (char byte : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        if (static_cast<unsigned char>(byte) > 0x7F) return std::nullopt;
    }
    return QString::fromLatin1(bytes);
}

std::optional<QString> fetchLatestVersionText(const QUrl& url, platform::Clock::Duration attemptBound) {
    QNetworkAccessManager manager;
    useDirectConnectionForLoopback(manager, url);
    enum class Attempt { Utf8, Ascii, Uncached };
    for (Attempt attempt : {Attempt::Utf8, Attempt::Ascii, Attempt::Uncached}) {
        // The fetch is declared after the loop, body and flag its callback refers to, so it is
        // destroyed before them.
        QEventLoop loop;
        std::optional<QByteArray> body;
        bool ended = false;
        ShortTextFetch fetch(manager, url, attemptBound, attempt == Attempt::Uncached,
                             [&](std::optional<QByteArray> result) {
                                 body = std::move(result);
                                 ended = true;
                                 loop.quit();
                             });
        // A quit() before exec() has no effect, so a callback that has already run must skip the
        // loop or it would wait forever.
        if (!ended) loop.exec();
        if (!body) continue;
        std::optional<QString> text = attempt == Attempt::Ascii ? decodeAscii(*body) : decodeUtf8(*body);
        if (text) return text;
    }
    return std::nullopt;
}

}  // namespace app::settings::updates
