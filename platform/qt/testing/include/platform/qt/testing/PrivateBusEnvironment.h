#pragma once

#include <memory>

#include <QtGlobal>

#include <gtest/gtest.h>

#include "platform/qt/testing/PrivateSessionBus.h"

namespace platform::qt::testing {

// A test program's global environment: a private session bus, then the Qt
// application object (QCoreApplication, QGuiApplication or QApplication),
// made once on the main thread and ended before the bus.
template <class Application>
class PrivateBusEnvironment : public ::testing::Environment {
public:
    explicit PrivateBusEnvironment(const char* programName) : m_programName(programName) {}

    void SetUp() override {
        m_bus = std::make_unique<PrivateSessionBus>();
        ASSERT_TRUE(m_bus->isRunning()) << m_bus->error();
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(m_programName), nullptr};
        m_application = std::make_unique<Application>(argc, argv);
    }

    void TearDown() override {
        m_application.reset();
        m_bus.reset();
    }

private:
    const char* m_programName;
    std::unique_ptr<PrivateSessionBus> m_bus;
    std::unique_ptr<Application> m_application;
};

// As PrivateBusEnvironment, on the offscreen platform unless QT_QPA_PLATFORM names another.
template <class Application>
class OffscreenBusEnvironment : public PrivateBusEnvironment<Application> {
public:
    using PrivateBusEnvironment<Application>::PrivateBusEnvironment;

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        PrivateBusEnvironment<Application>::SetUp();
    }
};

}  // namespace platform::qt::testing
