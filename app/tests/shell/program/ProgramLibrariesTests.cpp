#include <string>

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The program loads the four libraries of the suite, as readelf reads its
// dynamic section: the engine, the instruments, the CIE diagrams and the ICC
// helper, which the program calls nowhere and links all the same.
TEST(ProgramLibraries, TheProgramNeedsTheSuitesFourLibraries) {
    const QString readelf = QStringLiteral(LUMIVANE_READELF);
    if (readelf.isEmpty()) GTEST_SKIP() << "readelf is not installed";
    QProcess process;
    process.start(readelf, {QStringLiteral("--dynamic"), QStringLiteral(LUMIVANE_PROGRAM)});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QString dynamic = QString::fromUtf8(process.readAllStandardOutput());
    QStringList needed;
    const QRegularExpression entry(QStringLiteral(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])"));
    for (auto match = entry.globalMatch(dynamic); match.hasNext();) needed << match.next().captured(1);
    for (const char* library : {"libTintor.so", "libMetrova.so", "libTristim.so", "libProfex.so"}) {
        EXPECT_TRUE(needed.contains(QString::fromLatin1(library))) << library << " in " << needed.join(' ').toStdString();
    }
}

}  // namespace
