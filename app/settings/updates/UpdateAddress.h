#pragma once

#include <string>

#include <QString>
#include <QUrl>

namespace app::settings::updates {

// https anywhere, or plain http to a loopback host (127.0.0.0/8, ::1, "localhost").
bool isPermittedUpdateAddress(const QUrl& url);
bool isLoopbackAddress(const QUrl& url);

// The latest-version text's address under the server's base address; an
// empty QUrl when the base is empty, malformed or not permitted.
QUrl latestVersionUrl(const QString& baseAddress);

// The folder of the latest-version text followed by `archiveName`, percent-encoded.
QUrl archiveUrl(const QUrl& latestVersionAddress, const std::string& archiveName);

}  // namespace app::settings::updates
