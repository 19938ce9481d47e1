#include <QApplication>

#include <gtest/gtest.h>

#include "platform/qt/testing/PrivateBusEnvironment.h"

namespace {

// One application object on a session bus of the test's own (the duties
// observe the cancel command on it and picture widgets).
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(
    new platform::qt::testing::PrivateBusEnvironment<QApplication>("app_autotest_tests"));

}  // namespace
