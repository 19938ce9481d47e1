#pragma once

#include "platform/testing/EnvironmentOverrides.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/testing/RootWindowProperties.h"
#include "platform/testing/XvfbServer.h"

namespace platform::testing {

// A test of code that gives displays their profiles, in a data folder of its
// own ($XDG_DATA_HOME), with no system bus (so colord is never reached, least
// of all the machine's own) and no X display unless the test starts a private
// one. The environment is put back afterwards.
class DisplayProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("lumivane-displayprofile-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" +
                    test->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        setVariable("XDG_DATA_HOME", m_folder.string());
        // A socket that cannot exist: below a file, not a folder.
        setVariable("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/dev/null/lumivane-no-bus");
        setVariable("DISPLAY", std::nullopt);
    }

    void TearDown() override {
        m_environment.restore();
        m_rootWindow.reset();
        m_server.reset();
        std::filesystem::remove_all(m_folder);
    }

    // Starts a private X server and points $DISPLAY at it; false when Xvfb is
    // not installed. Throws when it is installed but does not start.
    bool startXServer() {
        if (!XvfbServer::isInstalled()) return false;
        m_server = std::make_unique<XvfbServer>();
        setVariable("DISPLAY", m_server->displayName());
        m_rootWindow = std::make_unique<RootWindowProperties>(m_server->displayName());
        return true;
    }

    void setVariable(const std::string& name, const std::optional<std::string>& value) {
        m_environment.set(name, value);
    }

    // The private server's root-window property as a profile: 8-bit CARDINAL
    // bytes; nothing when it is absent.
    std::optional<std::vector<std::uint8_t>> rootProperty(const std::string& name) {
        const auto property = m_rootWindow->get(name);
        if (!property) return std::nullopt;
        EXPECT_EQ(property->type, "CARDINAL") << name;
        EXPECT_EQ(property->format, 8) << name;
        return property->bytes;
    }

    void setRootProperty(const std::string& name, const std::vector<std::uint8_t>& bytes,
                         const std::string& type = "CARDINAL") {
        m_rootWindow->set(name, bytes, type);
    }

    std::filesystem::path writeFile(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes) {
        const auto path = m_folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // A variable as it was before the test changed it.
    std::optional<std::string> variableBefore(const std::string& name) const {
        return m_environment.before(name);
    }

    const std::filesystem::path& folder() const { return m_folder; }
    // Where the layer copies profiles: $XDG_DATA_HOME/icc.
    std::filesystem::path iccFolder() const { return m_folder / "icc"; }

private:
    std::filesystem::path m_folder;
    EnvironmentOverrides m_environment;
    std::unique_ptr<XvfbServer> m_server;
    std::unique_ptr<RootWindowProperties> m_rootWindow;
};

}  // namespace platform::testing

// Starts the private X server, or skips the test when Xvfb is not installed.
#define LUMIVANE_REQUIRE_X_SERVER()                                                                 \
    do {                                                                                            \
        if (!startXServer()) GTEST_SKIP() << "Xvfb is not installed: there is no X server to test with"; \
    } while (false)
