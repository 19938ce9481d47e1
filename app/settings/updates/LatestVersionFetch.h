#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "platform/Clock.h"

class QNetworkAccessManager;
class QTimer;

namespace app::settings::updates {

// A request to the update server: no inactivity longer than `transferTimeout`
// (nominal, platform clock), redirects only to permitted addresses, no proxy
// for a loopback host.
QNetworkRequest updateServerRequest(const QUrl& url, platform::Clock::Duration transferTimeout);
// Has `reply` follow a redirect only to a permitted address; any other aborts it.
void guardRedirects(QNetworkReply* reply);
// A manager whose requests to a loopback `url` bypass any proxy.
void useDirectConnectionForLoopback(QNetworkAccessManager& manager, const QUrl& url);

// One GET of a short text, bounded in time (platform clock) and size. `done`
// runs once on the owner's thread with the body, or nothing on any failure
// (transfer error, HTTP status other than 2xx, time-out, too large). Destroying
// or aborting it first aborts the transfer and `done` does not run.
class ShortTextFetch : public QObject {
public:
    using Done = std::function<void(std::optional<QByteArray> body)>;

    static constexpr qint64 kMaximumBytes = 64 * 1024;

    ShortTextFetch(QNetworkAccessManager& manager, const QUrl& url, platform::Clock::Duration bound,
                   bool bypassCache, Done done);
    ~ShortTextFetch() override;

    void abort();
    bool isRunning() const { return m_reply != nullptr; }

private:
    void finish(std::optional<QByteArray> body);

    QPointer<QNetworkReply> m_reply;
    QTimer* m_timer;
    Done m_done;
};

// The check's fetch of the latest-version text in the calling thread: up to three
// attempts (decoded as UTF-8, as 7-bit ASCII, then re-read bypassing the cache
// as UTF-8), each within `attemptBound`. Nothing when none gives a text.
std::optional<QString> fetchLatestVersionText(const QUrl& url, platform::Clock::Duration attemptBound);

// Decodings of a body; nothing when the bytes are not valid in the encoding.
std::optional<QString> decodeUtf8(const QByteArray& bytes);
std::optional<QString> decodeAscii(const QByteArray& bytes);

}  // namespace app::settings::updates
