#pragma once

#include "platform/testing/EnvironmentOverrides.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QDBusConnection>

#include "platform/qt/testing/PrivateSessionBus.h"

// Every test process runs on a session bus of its own (a private dbus-daemon)
// with one QApplication, so tests side by side never see each other's names.
namespace helpers_test {

using platform::qt::testing::processEventsUntil;

// A test in a home folder of its own: HOME and the XDG base folders (the
// runtime folder too) point into it, LUMIVANE_BIN_DIR at its "bin" folder, the
// system bus and the X display nowhere, and no LUMIVANE_TIME_SCALE: the lab's
// and the test's own clock scales hold. Everything is put back afterwards;
// once the test's objects are gone, every process that still runs with that
// home (a detached launch of the test or of what it started) is ended.
class HomeFolderTest : public ::testing::Test {
protected:
    ~HomeFolderTest() override;
    void SetUp() override;
    void TearDown() override;

    void setVariable(const std::string& name, const std::optional<std::string>& value);

    const std::filesystem::path& home() const { return m_home; }
    std::filesystem::path dataFolder() const { return m_home / "data"; }
    std::filesystem::path configFolder() const { return m_home / "config"; }
    std::filesystem::path cacheFolder() const { return m_home / "cache"; }
    std::filesystem::path binFolder() const { return m_home / "bin"; }
    std::filesystem::path runtimeFolder() const { return m_home / "runtime"; }
    std::filesystem::path preferenceFile() const { return dataFolder() / "Lumivane" / "GlobalPreferences.plist"; }

    // A stub program in the bin folder that appends one line to `<name>.ran` and ends.
    std::filesystem::path writeStubProgram(const std::string& name);
    std::filesystem::path stubMarker(const std::string& name) const { return m_home / (name + ".ran"); }
    // How many times the stub has run so far.
    int stubRuns(const std::string& name) const;

    // Writes an XML property list whose root dictionary holds `entries` (raw XML).
    void writePreferences(const std::string& entries);

    static void writeText(const std::filesystem::path& file, const std::string& text);
    static std::string readText(const std::filesystem::path& file);

private:
    std::filesystem::path m_home;
    platform::testing::EnvironmentOverrides m_environment;
};

// Another program on the session bus: a connection of its own, which may own a bus name.
class BusPeer {
public:
    BusPeer();
    ~BusPeer();
    BusPeer(const BusPeer&) = delete;
    BusPeer& operator=(const BusPeer&) = delete;

    bool own(const std::string& busName);
    bool release(const std::string& busName);
    // Posts a notification as the programs do.
    bool post(const std::string& name, const std::string& object = {});

private:
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_connection;
};

}  // namespace helpers_test
