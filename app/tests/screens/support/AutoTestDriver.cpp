/*
 * Runs the outside automated-test program as a child process and turns what it prints into a
 * DriverRun. The constructor starts the process at once; finish waits for its end, then collects
 * the exit code, the JSON reply and the error output. The accessors of DriverRun give empty or
 * zero values where the reply lacks a field.
 */
#include "AutoTestDriver.h"

#include <QJsonDocument>
#include <QProcessEnvironment>

#include "ProgramHarness.h"

namespace screen_test {

QStringList labLutRequest(int tabNumber) {
    return {QStringLiteral("calibrator:s=i1Display Pro"),   QStringLiteral("tabNumber:i=%1").arg(tabNumber),
            QStringLiteral("tab:s=1D LUT"),                  QStringLiteral("targetPictureMode:s=sRGB"),
            QStringLiteral("targetGamut:s=sRGB"),            QStringLiteral("targetBrightness:i=120"),
            QStringLiteral("targetColorTemperature:i=6500"), QStringLiteral("targetGamma:s=2.2"),
            QStringLiteral("monitorName:s=Lab panel 27"),    QStringLiteral("targetBrightnessTolerance:i=3"),
            QStringLiteral("targetColorTemperatureTolerance:i=100"),
            QStringLiteral("targetGammaTolerance:d=0.05")};
}

QString DriverRun::notification() const { return reply[QStringLiteral("notification")].toString(); }

QString DriverRun::errorText() const {
    return field("AUTO_RUN_DATA_KEY_ERROR_MESSAGE")[QStringLiteral("value")].toString();
}

QJsonObject DriverRun::field(const char* name) const {
    return reply[QStringLiteral("userInfo")][QLatin1String(name)].toObject();
}

double DriverRun::number(const char* name) const { return field(name)[QStringLiteral("value")].toDouble(); }

AutoTestDriver::AutoTestDriver(const QString& program, const QStringList& arguments, int boundSeconds)
    : m_bound(boundSeconds) {
    m_process.setProgram(program);
    m_process.setArguments(QStringList{QStringLiteral("--timeout"), QString::number(boundSeconds)} + arguments);
    // The environment is copied at this moment, so variables the test has set before reach the
    // driver and later ones do not.
    m_process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    m_process.start();
}

AutoTestDriver::~AutoTestDriver() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool AutoTestDriver::isRunning() const { return m_process.state() != QProcess::NotRunning; }

DriverRun AutoTestDriver::finish() {
    DriverRun run;
    // The 20 s on top let the driver reach its own bound and still print a reply: a bound of 60
    // waits up to 80 s. After a timeout exitCode stays -1 and the destructor kills the process.
    if (!ProgramHarness::waitFor([this] { return !isRunning(); }, std::chrono::seconds(m_bound + 20))) {
        run.errors = "the driver did not end";
        return run;
    }
    run.exitCode = m_process.exitCode();
    run.reply = QJsonDocument::fromJson(m_process.readAllStandardOutput()).object();
    run.errors = m_process.readAllStandardError().toStdString();
    return run;
}

DriverRun AutoTestDriver::drive(const QString& program, const QStringList& arguments, int boundSeconds) {
    // The temporary lives until finish has returned, so its destructor runs after the output was
    // read.
    return AutoTestDriver(program, arguments, boundSeconds).finish();
}

}  // namespace screen_test
