#pragma once

#include <cstdint>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include "platform/NotificationCenter.h"
#include "widgets/Localiser.h"

namespace screen_test {

// What the run screens' tests share: the queue run out, and the engine's
// reports made and posted from another thread, as the engine posts them.
struct RunReportKit {
    // Runs what the screen queued, and what that queued in turn.
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    static void postFromEngineThread(platform::NotificationCenter& reports, const platform::Notification& report) {
        std::thread engine([&reports, &report] { reports.post(report); });
        engine.join();
        settle();
    }
    static platform::Notification status(std::int64_t code) {
        return {"AlgoStatus", {{"Status", platform::Value(code)}}, {}};
    }
    static platform::Notification patch(const char* name, const std::vector<double>& channels) {
        platform::Value::Array array;
        for (double channel : channels) array.emplace_back(channel);
        return {name, {{"Color", platform::Value(array)}}, {}};
    }
    static QString text(const char* key) { return app::widgets::localizedString(QString::fromLatin1(key)); }
};

}  // namespace screen_test
