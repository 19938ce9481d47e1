/*
 * Turns the engine's notifications into values the run screens can use and moves their handling to
 * the main thread. The readers return an empty optional when the payload lacks a usable value, so
 * a caller can drop the report. An observer callback only copies the report into a task; the
 * poster queues that task on the dispatcher, and the alive flag is read when the task runs.
 */
#include "screens/run/RunReportHelpers.h"

#include <algorithm>
#include <cmath>

namespace app::run {
namespace {

// A colour channel 0 to 1 as a device level 0 to 255; none for a value that is no finite number.
std::optional<int> level(const platform::Value& value) {
    if (!value.isNumber()) return std::nullopt;
    const double fraction = value.toReal(0.0);
    // A NaN would pass through the clamp below, and rounding it to an integer has no defined
    // result.
    if (!std::isfinite(fraction)) return std::nullopt;
    // Clamping before scaling keeps the level in range: 0.5 gives 127.5 and rounds to 128, while
    // 1.2 gives 255.
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

}  // namespace

std::optional<QColor> patchColourOf(const platform::Notification& notification, bool acceptLonger) {
    const auto found = notification.userInfo.find("Color");
    if (found == notification.userInfo.end() || !found->second.isArray()) return std::nullopt;
    const auto& channels = found->second.toArray();
    if (channels.size() < 4 || (!acceptLonger && channels.size() > 4)) return std::nullopt;
    const auto red = level(channels[0]);
    const auto green = level(channels[1]);
    const auto blue = level(channels[2]);
    const auto alpha = level(channels[3]);
    if (!red || !green || !blue || !alpha) return std::nullopt;
    return QColor(*red, *green, *blue, *alpha);
}

std::optional<std::int32_t> diskPositionOf(const platform::Notification& notification) {
    const auto found = notification.userInfo.find("CalibratorEventInfo");
    if (found == notification.userInfo.end() || !found->second.isNumber()) return std::nullopt;
    // The clamp runs on 64 bits, before the narrowing. 4294967296 therefore becomes 99; cast
    // first, it would wrap to 0, which enables Next.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(found->second.toInteger(4), -1, 99));
}

bool diskPositionEnablesNext(std::int32_t position) { return position == 0 || position == 3; }

platform::NotificationCenter::ObserverId observeOnMainThread(
    platform::NotificationCenter& center, const char* name, platform::qt::MainThreadDispatcher& dispatcher,
    std::weak_ptr<bool> alive, std::function<void(const platform::Notification&)> handler) {
    // The observer touches nothing of the screen on the poster's thread.
    return center.addObserver(name, [post = mainThreadPoster(dispatcher, std::move(alive)),
                                     handler = std::move(handler)](const platform::Notification& report) {
        // The report is captured by value because the reference is only good during this callback,
        // while the task may run later.
        post([handler, report] { handler(report); });
    });
}

std::function<void(std::function<void()>)> mainThreadPoster(platform::qt::MainThreadDispatcher& dispatcher,
                                                             std::weak_ptr<bool> alive) {
    // The dispatcher is captured by reference, so it must outlive every copy of the returned
    // function.
    return [&dispatcher, alive = std::move(alive)](std::function<void()> task) {
        dispatcher.post([alive, task = std::move(task)] {
            // An expired flag and a false one both drop the task silently. The lock keeps only the
            // flag alive, not the screen.
            if (const auto live = alive.lock(); live && *live) task();
        });
    };
}

}  // namespace app::run
