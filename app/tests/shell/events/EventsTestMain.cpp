#include <QGuiApplication>

#include <gtest/gtest.h>

#include "platform/qt/testing/PrivateBusEnvironment.h"

namespace {

// A session bus of the test program's own (the fake desktop services live on
// it), then the GUI application that key events and screens need.
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new platform::qt::testing::PrivateBusEnvironment<QGuiApplication>("app_shell_events_tests"));

}  // namespace
