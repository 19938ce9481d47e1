#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>

#include "screens/instrument_prep/PreparationPorts.h"

namespace prep_test {

// A file's bytes; empty when it cannot be read.
inline std::string fileContents(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Runs a task on the GUI thread, from any thread, as the program's dispatcher does.
inline void postToGui(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

// Lets queued GUI work run until `done` holds; false when it never does.
// The bound only guards against a hang: every step here ends at once.
inline bool settleUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCoreApplication::processEvents();
    return true;
}

// Timers of the platform clock that stand still until the test runs them.
struct FakeWaits {
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> pending;
    std::vector<std::chrono::milliseconds> taken;

    void add(std::chrono::milliseconds delay, std::function<void()> then) {
        pending.emplace_back(delay, std::move(then));
    }
    // Runs every wait, and the waits those start, in order.
    void runAll() {
        while (!pending.empty()) {
            auto [delay, then] = std::move(pending.front());
            pending.erase(pending.begin());
            taken.push_back(delay);
            then();
        }
    }
};

}  // namespace prep_test
