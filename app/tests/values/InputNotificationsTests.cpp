/*
 * Posts one arrow key and one mouse event through the shared notification center and checks the
 * name and user info that observers receive.
 */
#include "engine/values/InputNotifications.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"

namespace {

using namespace app::values;

TEST(InputNotifications, PostArrowAndMouseCodesUnderTheirKeys) {
    auto& center = platform::NotificationCenter::defaultCenter();
    std::vector<platform::Notification> seen;
    // Both observers append to one list, so the order of the posts can be checked too.
    const auto arrows = center.addObserver(kArrowKeyPressedNotification, [&](const auto& n) { seen.push_back(n); });
    const auto mouse = center.addObserver(kMouseKeyPressedNotification, [&](const auto& n) { seen.push_back(n); });

    postNotificationForArrowKey(3);
    postNotificationForMouseEvent(0);
    // The observers refer to the local list and the center outlives this test, so they are removed
    // before the first ASSERT could return early.
    center.removeObserver(arrows);
    center.removeObserver(mouse);

    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].name, "ARROW_KEY_PRESSED_NOTIFICATION");
    EXPECT_EQ(seen[0].userInfo, (platform::UserInfo{{"PRESSED_ARROW_OBJECT_KEY", platform::Value(std::int32_t{3})}}));
    EXPECT_EQ(seen[1].name, "MOUSE_KEY_PRESSED_NOTIFICATION");
    EXPECT_EQ(seen[1].userInfo, (platform::UserInfo{{"MOUSE_KEY_OBJECT_KEY", platform::Value(std::int32_t{0})}}));
    EXPECT_TRUE(seen[0].object.empty());
}

}  // namespace
