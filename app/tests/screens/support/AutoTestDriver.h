#pragma once

#include <chrono>
#include <string>

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace screen_test {

// What the outside test program answered: its exit code and the reply it
// printed (empty when none).
struct DriverRun {
    int exitCode = -1;
    QJsonObject reply;
    std::string errors;

    QString notification() const;
    // The reply's error text, empty when none.
    QString errorText() const;
    // A field of the reply's user info: {"type", "value"}.
    QJsonObject field(const char* name) const;
    double number(const char* name) const;
};

// The automated-test program's 1D LUT request for the lab's usual target,
// with the set-up tab `tabNumber`.
QStringList labLutRequest(int tabNumber);

// The automated-test program, started with `arguments` on the test's session
// bus and a bound of `boundSeconds` on its own waits.
class AutoTestDriver {
public:
    AutoTestDriver(const QString& program, const QStringList& arguments, int boundSeconds);
    ~AutoTestDriver();
    AutoTestDriver(const AutoTestDriver&) = delete;
    AutoTestDriver& operator=(const AutoTestDriver&) = delete;

    bool isRunning() const;
    // Keeps this thread's events (the program's) going until the driver has ended.
    DriverRun finish();

    // Starts one and waits for its end.
    static DriverRun drive(const QString& program, const QStringList& arguments, int boundSeconds);

private:
    QProcess m_process;
    int m_bound = 0;
};

}  // namespace screen_test
