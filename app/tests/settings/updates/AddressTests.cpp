/*
 * Checks which server addresses the update check accepts and how it builds the addresses of the
 * version text and the archive from them. A table covers the base address on its own, and a pair
 * of loopback servers shows that the same limits hold for the target of a redirect.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QUrl>

#include "LoopbackServer.h"
#include "updates/LatestVersionFetch.h"
#include "updates/UpdateAddress.h"

namespace app::settings::updates {
namespace {

struct AddressCase {
    const char* base;
    const char* latest;  // empty: refused
    // Makes a failing row print its base address instead of the bytes of the struct.
    friend void PrintTo(const AddressCase& c, std::ostream* os) {
        *os << ::testing::PrintToString(std::string(c.base));
    }
};

class AutoUpdateAddress : public ::testing::TestWithParam<AddressCase> {};

// A refused base gives an empty QUrl, whose text is empty too, so one comparison covers both
// outcomes.
TEST_P(AutoUpdateAddress, AcceptsHttpsAnywhereAndHttpOnlyOnLoopback) {
    EXPECT_EQ(latestVersionUrl(QString::fromUtf8(GetParam().base)).toString().toStdString(), GetParam().latest)
        << GetParam().base;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AutoUpdateAddress,
    ::testing::Values(
        AddressCase{"", ""}, AddressCase{"   ", ""},
        AddressCase{"http://127.0.0.1:8080", "http://127.0.0.1:8080/ExternalService/Lumivane/Linux/LumivaneLatestVersion.txt"},
        AddressCase{"http://127.0.0.9/u/", "http://127.0.0.9/u/ExternalService/Lumivane/Linux/LumivaneLatestVersion.txt"},
        AddressCase{"http://[::1]:99/", "http://[::1]:99/ExternalService/Lumivane/Linux/LumivaneLatestVersion.txt"},
        AddressCase{"http://localhost/", "http://localhost/ExternalService/Lumivane/Linux/LumivaneLatestVersion.txt"},
        AddressCase{"https://updates.example.org/base",
                    "https://updates.example.org/base/ExternalService/Lumivane/Linux/LumivaneLatestVersion.txt"},
        AddressCase{"http://updates.example.org/", ""}, AddressCase{"http://127.0.0.1.example.org/", ""},
        AddressCase{"http://192.0.2.1/", ""}, AddressCase{"ftp://127.0.0.1/", ""}, AddressCase{"file:///tmp/", ""},
        AddressCase{"https://updates.example.org/?q=1", ""}, AddressCase{"not an address", ""}));

TEST(AutoUpdateAddressArchive, SitsBesideTheLatestVersionText) {
    // The archive name replaces the last part of the path, so the folders before it stay the same.
    const QUrl latest = latestVersionUrl(QStringLiteral("https://u.example.org/"));
    EXPECT_EQ(archiveUrl(latest, "Lumivane_2.1.0.zip").toString().toStdString(),
              "https://u.example.org/ExternalService/Lumivane/Linux/Lumivane_2.1.0.zip");
}

// A redirect may lead only where a first request could go.
TEST(AutoUpdateAddressRedirect, IsFollowedOnlyToAPermittedAddress) {
    testing::LoopbackServer target;
    target.serve("Lumivane_9.0.0.zip");
    testing::LoopbackServer redirecting;
    // Sets a new redirect target and fetches at once, so a single server can play all three cases.
    const auto redirectTo = [&](const QString& location) {
        testing::LoopbackServer::Answer answer;
        answer.status = 302;
        answer.headers = "Location: " + location.toUtf8() + "\r\n";
        redirecting.setAnswer(answer);
        return fetchLatestVersionText(QUrl(redirecting.baseUrl() + QStringLiteral("latest.txt")), std::chrono::seconds(3));
    };
    EXPECT_EQ(redirectTo(target.baseUrl() + QStringLiteral("x.txt")), QStringLiteral("Lumivane_9.0.0.zip"));
    EXPECT_EQ(redirectTo(QStringLiteral("http://192.0.2.1/x.txt")), std::nullopt);
    EXPECT_EQ(redirectTo(QStringLiteral("file:///etc/hostname")), std::nullopt);
    // The first fetch accounts for this one request; the refused redirects brought no more.
    EXPECT_EQ(target.requestCount(), 1);
}

}  // namespace
}  // namespace app::settings::updates
