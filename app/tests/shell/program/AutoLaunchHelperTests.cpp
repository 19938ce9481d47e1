#include "shell/program/AutoLaunchHelper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "DelegateTestBench.h"

namespace {

using program_test::DelegateTest;

// A stand-in for Wakeling: owns its bus name and records every notification posted on the bus.
class WakelingStub : public QObject {
    Q_OBJECT
public:
    struct Post {
        std::string name;
        std::string object;
    };

    // With false the stub only listens. The helper's name then has no owner, and the helper counts
    // as not running.
    explicit WakelingStub(bool ownsTheName = true)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection)) {
        // The empty service name accepts the signal from any sender. The slot is looked up by its
        // text, so that text has to match the parameter types of onPost.
        m_bus.connect(QString(), QStringLiteral("/org/lumivane/Notifications"), QStringLiteral("org.lumivane.Notifications"),
                      QStringLiteral("Post"), this, SLOT(onPost(QString, QString, QVariantMap)));
        if (!ownsTheName) return;
        // A name that is already taken makes the call fail at once instead of putting the stub in
        // a queue. `m_owns` then stays false, and tests that need the name can notice it.
        const auto reply = m_bus.interface()->registerService(QStringLiteral("org.lumivane.Wakeling"),
                                                              QDBusConnectionInterface::DontQueueService,
                                                              QDBusConnectionInterface::DontAllowReplacement);
        m_owns = reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    }
    // The name must be free again for the next test, since a leftover owner would look like a
    // running helper.
    ~WakelingStub() override {
        m_bus.interface()->unregisterService(QStringLiteral("org.lumivane.Wakeling"));
        QDBusConnection::disconnectFromBus(kConnection);
    }

    bool ownsName() const { return m_owns; }
    std::vector<Post> posts;

public Q_SLOTS:
    // The third argument, the map, is not recorded, so tests can compare only name and object.
    void onPost(const QString& name, const QString& object, const QVariantMap&) {
        posts.push_back({name.toStdString(), object.toStdString()});
    }

private:
    static inline const QString kConnection = QStringLiteral("wakeling-stub");
    QDBusConnection m_bus;
    bool m_owns = false;
};

class AutoLaunchHelperTest : public DelegateTest {
protected:
    // Only the two helper functions are real; the other parts still record into the bench's log.
    void makeDelegateWithTheRealHelper() {
        auto real = parts();
        real.isAutoLaunchHelperRunning = app::program::auto_launch_helper::isRunning;
        real.enableAutoLaunchHelperLoginItem = app::program::auto_launch_helper::enableLoginItem;
        delegate = std::make_unique<app::program::AppDelegate>(real);
    }
};

TEST_F(AutoLaunchHelperTest, ARunningHelperIsToldToQuitWithTheProgramAsObject) {
    WakelingStub wakeling;
    ASSERT_TRUE(wakeling.ownsName());
    makeDelegateWithTheRealHelper();
    delegate->initiatePellApp();
    // The post comes over the bus, so it reaches the stub only while events are processed.
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return !wakeling.posts.empty(); }));
    EXPECT_EQ(wakeling.posts[0].name, "KestCalibrationHelperterminationNotification");
    EXPECT_EQ(wakeling.posts[0].object, "org.lumivane.Lumivane");
}

TEST_F(AutoLaunchHelperTest, NoQuitIsPostedWhileTheHelperDoesNotRun) {
    WakelingStub listener(false);
    makeDelegateWithTheRealHelper();
    delegate->initiatePellApp();
    // A post after the start arrives after anything the start posted.
    distributed.post("ProbeAfterStart");
    ASSERT_TRUE(helpers_test::processEventsUntil([&] { return !listener.posts.empty(); }));
    // Looking at the first entry is enough: a quit posted by the start would stand in front of the
    // probe.
    EXPECT_EQ(listener.posts[0].name, "ProbeAfterStart");
}

TEST_F(AutoLaunchHelperTest, AutoStartOnWritesTheHelpersAutostartEntry) {
    WakelingStub wakeling;  // running: the entry is written, nothing is started
    writePreferences("<key>AutoStartEnableFlag</key><true/>");
    makeDelegateWithTheRealHelper();
    delegate->initiatePellApp();
    const auto entry = configFolder() / "autostart" / "Wakeling.desktop";
    // The whole text is compared, down to the last line break. The program path stands in quotes,
    // so a folder name with a space does not split the command.
    EXPECT_EQ(readText(entry), "[Desktop Entry]\n"
                               "Type=Application\n"
                               "Name=Wakeling\n"
                               "Exec=\"" + (binFolder() / "Wakeling").string() + "\"\n"
                               "NoDisplay=true\n"
                               "X-GNOME-Autostart-enabled=true\n");
}

TEST_F(AutoLaunchHelperTest, AutoStartOffLeavesAnExistingEntryAlone) {
    const auto entry = configFolder() / "autostart" / "Wakeling.desktop";
    // Not a valid entry on purpose: if the start rewrote or removed the file, the text would
    // differ.
    writeText(entry, "kept");
    writePreferences("<key>AutoStartEnableFlag</key><false/>");
    makeDelegateWithTheRealHelper();
    delegate->initiatePellApp();
    EXPECT_EQ(readText(entry), "kept");
}

}  // namespace

#include "AutoLaunchHelperTests.moc"
