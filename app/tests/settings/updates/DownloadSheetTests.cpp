/*
 * Drives a DownloadManagerController against a local HTTP server and a temporary folder, and
 * checks what it leaves on disk, in its error code, in its buttons and on its progress bar. One
 * table tests the percentage function alone; the other tests share a fixture that pairs a served
 * address with a target path. A transfer starts with initDownloadManager and advances only while
 * the event loop runs, so tests wait through waitUntil before they read the outcome. The download
 * button is a separate step that arms the buttons but starts no transfer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "LoopbackServer.h"
#include "UpdateFixture.h"
#include "updates/DownloadManagerController.h"
#include "widgets/KestCustomButton.h"
#include "widgets/KestProgressBar.h"

namespace app::settings::updates::testing {
namespace {

struct PercentageCase {
    std::uint64_t expected;
    std::uint64_t received;
    std::int32_t percentage;
    // Gives failure messages readable numbers; without it GoogleTest prints the struct as raw
    // bytes.
    friend void PrintTo(const PercentageCase& c, std::ostream* os) { *os << c.received << " of " << c.expected; }
};

class DownloadSheetPercentage : public ::testing::TestWithParam<PercentageCase> {};

// The rows fit 100 minus the missing share in whole percent. For 1 of 1000 the missing 99.9 % is
// cut to 99, giving 1; for 999 of 1000 the missing 0.1 % is cut to 0, giving 100 before the last
// byte is there.
TEST_P(DownloadSheetPercentage, RoundsTheMissingShareDown) {
    EXPECT_EQ(downloadPercentage(GetParam().expected, GetParam().received), GetParam().percentage);
}

// With totals this large, byte count times 100 no longer fits in 64 bits, so these rows fail for a
// calculation that multiplies first.
constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

INSTANTIATE_TEST_SUITE_P(Table, DownloadSheetPercentage,
                         ::testing::Values(PercentageCase{1000, 0, 0}, PercentageCase{1000, 1, 1},
                                           PercentageCase{1000, 999, 100}, PercentageCase{1000, 1000, 100},
                                           PercentageCase{1000, 1500, 100},  // more than announced
                                           PercentageCase{0, 10, 0}, PercentageCase{kHuge, 1, 1},
                                           PercentageCase{kHuge, kHuge / 2, 50}));

// The i / 256 term shifts each 256-byte block by one, so a lost or swapped neighbouring block
// shows up in a comparison: byte 1 is 7, byte 257 is 8. The pattern repeats after 64 KiB.
QByteArray archiveBytes(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// A file that cannot be opened reads as empty, so a comparison with non-empty expected bytes also
// proves that the file exists.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DownloadSheet : public ::testing::Test {
protected:
    QString target() const { return m_folder.filePath(QStringLiteral("Tarnwick_V9.0.0.zip")); }
    QString address() const { return m_server.baseUrl() + QStringLiteral("Tarnwick_V9.0.0.zip"); }

    QTemporaryDir m_folder;
    LoopbackServer m_server;
    // Declared last and therefore destroyed first, while the server and the folder it may still be
    // using exist.
    DownloadManagerController m_sheet;
};

TEST_F(DownloadSheet, WritesTheServedBytesOverAnExistingFile) {
    const QByteArray served = archiveBytes(300 * 1024);
    m_server.serve(served);
    {
        // The old file is longer than the download (400 KiB against 300 KiB), so a tail of 'x'
        // would remain if the target were not truncated. The block closes the file before the
        // transfer opens it.
        QFile existing(target());
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write(QByteArray(400 * 1024, 'x'));
    }

    EXPECT_EQ(m_sheet.initDownloadManager(address(), target()), kDownloadRunningOrDone);
    ASSERT_TRUE(waitUntil([&] { return !m_sheet.isTransferRunning(); }));
    // The same constant stands for a running and a finished transfer, so it means success only
    // once isTransferRunning() is false.
    EXPECT_EQ(m_sheet.downloadError(), kDownloadRunningOrDone);
    EXPECT_EQ(fileBytes(target()), served);
    EXPECT_EQ(m_sheet.receivedLength(), static_cast<std::uint64_t>(served.size()));
    // The bar takes its values on the GUI thread, after the transfer events.
    EXPECT_TRUE(waitUntil([&] { return m_sheet.progressView()->mainProgressValue() == 100; }));
}

TEST_F(DownloadSheet, CancelMidTransferAbortsItAndRemovesThePartialFile) {
    LoopbackServer::Answer stall;
    stall.kind = LoopbackServer::Answer::Kind::Stall;
    stall.body = archiveBytes(64 * 1024);
    // Only 64 KiB of the announced 1 MiB are ever sent, so the transfer cannot finish before the
    // cancel.
    stall.announcedLength = 1024 * 1024;
    m_server.setAnswer(stall);
    m_sheet.show();

    ASSERT_EQ(m_sheet.initDownloadManager(address(), target()), kDownloadRunningOrDone);
    m_sheet.onDownloadButtonCLicked();
    ASSERT_TRUE(waitUntil([&] { return m_sheet.receivedLength() >= 64 * 1024; }));
    // 6.25 % has arrived; the missing 93.75 % is cut to 93, which leaves 7.
    EXPECT_TRUE(waitUntil([&] { return m_sheet.progressView()->mainProgressValue() == 7; }));  // 64 KiB of 1 MiB
    EXPECT_TRUE(QFile::exists(target()));

    m_sheet.onCancelButtonClicked();
    // Checked without running the event loop: the cancel has to finish its work before it returns.
    EXPECT_EQ(m_sheet.downloadError(), kDownloadCancelled);
    EXPECT_FALSE(m_sheet.isTransferRunning());
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_FALSE(m_sheet.cancelButton()->isEnabled());
    EXPECT_TRUE(m_sheet.downloadButton()->isEnabled());
    // Nothing of the aborted transfer arrives later.
    waitUntil([] { return false; }, 1);
    // The condition above never holds, so the event loop ran for a full second and late network
    // events had time to recreate the file or change the code.
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_EQ(m_sheet.progressView()->mainProgressValue(), 0);
    EXPECT_EQ(m_sheet.downloadError(), kDownloadCancelled);
}

TEST_F(DownloadSheet, CancelWithoutATransferOrFileNameIsHarmless) {
    m_sheet.onCancelButtonClicked();
    EXPECT_EQ(m_sheet.downloadError(), kDownloadCancelled);
    EXPECT_EQ(m_sheet.fileName(), QString());
}

struct FailureCase {
    const char* name;
    QString address;  // empty: the loopback server
    int status;
    int code;
    // Requests that must reach the loopback server; 0 for the rows that name another address.
    int requests;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// DownloadSheet is a plain fixture, so the parameter interface is mixed in here for TEST_P.
class DownloadSheetFailure : public DownloadSheet, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadSheetFailure, EndsWithItsCodeAndLeavesNoFile) {
    m_server.serve("not an archive", GetParam().status);
    const QString from = GetParam().address.isEmpty() ? address() : GetParam().address;
    // The return value is only reported, not checked, because a failure may show at once or only
    // after the answer; downloadError() has to hold the code in both cases.
    const int started = m_sheet.initDownloadManager(from, target());
    ASSERT_TRUE(waitUntil([&] { return !m_sheet.isTransferRunning(); }));
    EXPECT_EQ(m_sheet.downloadError(), GetParam().code) << "started with " << started;
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_EQ(m_server.requestCount(), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadSheetFailure,
    ::testing::Values(FailureCase{"NotFound", {}, 404, kDownloadFailed, 1},
                      FailureCase{"PlainHttpElsewhere", QStringLiteral("http://192.0.2.1/a.zip"), 200, kDownloadFailed, 0},
                      FailureCase{"NotAnAddress", QStringLiteral("not an address"), 200, kDownloadFailed, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DownloadSheet, ADestinationThatCannotBeCreatedStartsNothing) {
    m_server.serve("bytes");
    // One path lies in a folder that does not exist, the other is empty.
    for (const QString& path : {m_folder.filePath(QStringLiteral("missing/folder/a.zip")), QString()}) {
        EXPECT_EQ(m_sheet.initDownloadManager(address(), path), kDownloadFileNotCreated) << path.toStdString();
    }
    // Gives a connection that was queued despite the error a chance to start before the count is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_server.connectionCount(), 0);
}

TEST_F(DownloadSheet, DownloadArmsTheButtonsOnlyForAWritableFolder) {
    m_sheet.setSavePath(m_folder.filePath(QStringLiteral("missing")));
    m_sheet.onDownloadButtonCLicked();
    EXPECT_FALSE(m_sheet.cancelButton()->isEnabled());
    EXPECT_TRUE(m_sheet.browseButton()->isEnabled());

    // The same sheet is used again, so a refused folder must not prevent a later attempt with a
    // good one.
    m_sheet.setSavePath(m_folder.path());
    m_sheet.onDownloadButtonCLicked();
    EXPECT_TRUE(m_sheet.cancelButton()->isEnabled());
    EXPECT_FALSE(m_sheet.browseButton()->isEnabled());
    EXPECT_FALSE(m_sheet.closeButton()->isEnabled());
    EXPECT_FALSE(m_sheet.downloadButton()->isEnabled());
    EXPECT_FALSE(m_sheet.isTransferRunning());  // the button starts no transfer
}

TEST_F(DownloadSheet, NamesTheArchiveFromItsVersion) {
    m_sheet.setSwVersion({2, 1, 7});
    EXPECT_EQ(m_sheet.archiveFileName(), QStringLiteral("Tarnwick_V2.1.7.zip"));
}

}  // namespace
}  // namespace app::settings::updates::testing
