#pragma once

#include <chrono>
#include <csignal>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "platform/qt/testing/PrivateSessionBus.h"
#include "platform/testing/ProcessSweep.h"

namespace program_test {

// The program started as a user starts it, on the default lab, with this
// test's environment (its session bus and home folder). It ends with the
// object, or with the test process if that ends first; so does every program
// it started in turn (a helper it launched apart from itself).
class ProgramProcess {
public:
    explicit ProgramProcess(QProcessEnvironment environment, const QString& program = QStringLiteral(LUMIVANE_PROGRAM)) {
        static int started = 0;
        m_mark = "LUMIVANE_STARTED_BY=" + std::to_string(::getpid()) + "-" + std::to_string(++started);
        const auto equals = m_mark.find('=');
        environment.insert(QString::fromStdString(m_mark.substr(0, equals)), QString::fromStdString(m_mark.substr(equals + 1)));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(program);
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_standardError += m_process.readAllStandardError(); });
        m_process.start();
    }
    ~ProgramProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        platform::testing::endProcesses(platform::testing::processesWithEnvironmentEntry(m_mark), std::chrono::seconds(3));
    }

    bool hasStarted() { return m_process.waitForStarted(10000); }
    qint64 processId() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    // Waits (handling the main thread's events) until the program has written `text`.
    bool waitForOutput(const QByteArray& text, int longestMilliseconds = 60000) {
        return platform::qt::testing::processEventsUntil(
            [&] { return m_standardError.contains(text) || !isRunning(); }, longestMilliseconds) &&
               m_standardError.contains(text);
    }
    bool waitForEnd(int longestMilliseconds = 60000) {
        return platform::qt::testing::processEventsUntil([&] { return !isRunning(); }, longestMilliseconds);
    }
    void terminate() { ::kill(static_cast<pid_t>(processId()), SIGTERM); }

    int exitCode() const { return m_process.exitCode(); }
    bool exitedNormally() const { return m_process.exitStatus() == QProcess::NormalExit; }
    const QByteArray& standardError() const { return m_standardError; }

private:
    std::string m_mark;  // in the environment of the program and of all it starts
    QProcess m_process;
    QByteArray m_standardError;
};

}  // namespace program_test
