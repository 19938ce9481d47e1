#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QColor>

#include "platform/NotificationCenter.h"
#include "platform/qt/MainThreadDispatcher.h"

// What the run screens share in taking the engine's reports.
namespace app::run {

// The four channels (0 to 1) of a patch report's "Color" as a colour; none
// when there are fewer, more unless `acceptLonger`, or any is no finite number.
std::optional<QColor> patchColourOf(const platform::Notification& notification, bool acceptLonger);

// The rotary-disk position a "CalibratorPositionEvent" reports (kept within
// -1 to 99); none when the event carries no number.
std::optional<std::int32_t> diskPositionOf(const platform::Notification& notification);
// At the preparation step Next follows the disk: on in the measuring position (0) and in 3.
bool diskPositionEnablesNext(std::int32_t position);

// Observes `name` on `center`, which may post on any thread: each report runs
// `handler` on the main thread, and only while `alive` holds true.
platform::NotificationCenter::ObserverId observeOnMainThread(
    platform::NotificationCenter& center, const char* name, platform::qt::MainThreadDispatcher& dispatcher,
    std::weak_ptr<bool> alive, std::function<void(const platform::Notification&)> handler);

// Posts tasks to the main thread that run only while `alive` holds true. It
// holds nothing of the screen, so a worker may call it while the screen is
// being destroyed.
std::function<void(std::function<void()>)> mainThreadPoster(platform::qt::MainThreadDispatcher& dispatcher,
                                                             std::weak_ptr<bool> alive);

}  // namespace app::run
