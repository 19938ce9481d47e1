/*
 * Decides which addresses updates may use and builds the text's and the archive's addresses from
 * the server's base address.
 */
#include "updates/UpdateAddress.h"

#include <QHostAddress>

#include "updates/UpdateCheck.h"

namespace app::settings::updates {

bool isLoopbackAddress(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    // QHostAddress parses literal addresses without a name lookup, so any other host name gives a
    // null address.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isPermittedUpdateAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("https") || (scheme == QStringLiteral("http") && isLoopbackAddress(url));
}

QUrl latestVersionUrl(const QString& baseAddress) {
    const QString trimmed = baseAddress.trimmed();
    if (trimmed.isEmpty()) return {};
    QUrl base(trimmed, QUrl::StrictMode);
    if (!isPermittedUpdateAddress(base) || base.hasQuery() || base.hasFragment()) return {};
    QString path = base.path();
    if (!path.endsWith(QLatin1Char('/'))) base.setPath(path + QLatin1Char('/'));
    const QUrl latest = base.resolved(QUrl(QString::fromLatin1(kLatestVersionPath)));
    return isPermittedUpdateAddress(latest) ? latest : QUrl();
}

QUrl archiveUrl(const QUrl& latestVersionAddress, const std::string& archiveName) {
    // Encoding turns a slash in the name into %2F, so it cannot add a path level.
    const QByteArray encoded = QUrl::toPercentEncoding(QString::fromStdString(archiveName));
    return latestVersionAddress.resolved(QUrl::fromEncoded(encoded, QUrl::StrictMode));
}

}  // namespace app::settings::updates
