/*
 * Starts the real program as separate processes and checks that only one instance stays, the one
 * that owns the program's name on the session bus. An instance that finds the name taken ends by
 * itself with status 0. The owner's process id, as the bus reports it, ties the name to a
 * particular process.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include "HelperTestSupport.h"
#include "ProgramProcess.h"
#include "platform/qt/SessionBusNames.h"

namespace {

using program_test::ProgramProcess;

constexpr const char* kProgramName = "org.lumivane.Lumivane";

class SingleInstance : public helpers_test::HomeFolderTest {
protected:
    void SetUp() override {
        HomeFolderTest::SetUp();
        setVariable("LUMIVANE_LAB", "default");
    }

    // Gives -1 if the bus names no owner, which equals no real process id, so a comparison with a
    // running instance then fails.
    static qint64 ownerOfProgramName() {
        const QDBusReply<uint> owner =
            QDBusConnection::sessionBus().interface()->servicePid(QString::fromUtf8(kProgramName));
        return owner.isValid() ? owner.value() : -1;
    }
    static bool waitForProgramName() {
        return helpers_test::processEventsUntil([] { return platform::qt::bus_names::hasOwner(kProgramName); }, 60000);
    }
};

TEST_F(SingleInstance, ASecondInstanceEndsWithStatusZeroAndTheFirstKeepsItsName) {
    ProgramProcess first(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(first.hasStarted());
    QThread::msleep(100);
    ASSERT_TRUE(waitForProgramName()) << first.standardError().toStdString();

    // Started only once the first owns the name, which settles beforehand which of the two has to
    // give way.
    ProgramProcess second(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(second.hasStarted());
    ASSERT_TRUE(second.waitForEnd()) << "the second instance did not end";
    EXPECT_TRUE(second.exitedNormally());
    EXPECT_EQ(second.exitCode(), 0) << second.standardError().toStdString();

    EXPECT_TRUE(first.isRunning());
    EXPECT_EQ(ownerOfProgramName(), first.processId());

    // The program is expected to turn the termination signal into an orderly end with status 0,
    // not to die from it.
    first.terminate();
    ASSERT_TRUE(first.waitForEnd());
    EXPECT_EQ(first.exitCode(), 0) << first.standardError().toStdString();
}

TEST_F(SingleInstance, OfTwoStartedTogetherExactlyOneGoesOn) {
    ProgramProcess one(QProcessEnvironment::systemEnvironment());
    ProgramProcess other(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(one.hasStarted());
    ASSERT_TRUE(other.hasStarted());
    // Which one wins is open, so the test waits for either to end and assigns the roles
    // afterwards. Had both ended, `running` would name a stopped process and the checks below
    // would fail.
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return !one.isRunning() || !other.isRunning(); }, 60000));
    ProgramProcess& ended = one.isRunning() ? other : one;
    ProgramProcess& running = one.isRunning() ? one : other;
    EXPECT_EQ(ended.exitCode(), 0) << ended.standardError().toStdString();
    ASSERT_TRUE(waitForProgramName());
    EXPECT_EQ(ownerOfProgramName(), running.processId());
    EXPECT_TRUE(running.isRunning());
    running.terminate();
    ASSERT_TRUE(running.waitForEnd());
}

}  // namespace
