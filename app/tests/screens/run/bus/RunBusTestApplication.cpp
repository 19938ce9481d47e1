#include <QApplication>

#include <gtest/gtest.h>

#include "platform/qt/testing/PrivateBusEnvironment.h"

namespace {

// One QApplication for the binary on a session bus of its own, made only when
// tests run; the offscreen platform unless the test says otherwise.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(
    new platform::qt::testing::OffscreenBusEnvironment<QApplication>("app_screen_run_bus_tests"));

}  // namespace
