#include <QApplication>

#include <gtest/gtest.h>

#include "platform/qt/testing/PrivateBusEnvironment.h"

namespace {

// One QApplication for the binary on a session bus of its own, made only when
// tests run; the offscreen platform unless the test says otherwise.
class RunBusTestApplication : public platform::qt::testing::PrivateBusEnvironment<QApplication> {
public:
    RunBusTestApplication() : PrivateBusEnvironment("app_screen_run_bus_tests") {}
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        PrivateBusEnvironment::SetUp();
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new RunBusTestApplication);

}  // namespace
