#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/kits/KitInstrument.h"
#include "platform/kits/KitScript.h"

// An instrument behind the kits whose every reading is new and known: the
// n-th reading (from 1) is base + n * step on each of X, Y and Z.
class SteppingInstrument final : public platform::kits::IKitInstrument {
public:
    std::optional<platform::kits::KitXyz> measure() override {
        std::lock_guard lock(m_mutex);
        ++m_measurements;
        if (m_bFailing) return std::nullopt;
        return readingNumber(m_measurements);
    }
    void setMeasuringTime(double seconds) override {
        std::lock_guard lock(m_mutex);
        m_measuringTimes.push_back(seconds);
    }
    bool calibrate() override {
        std::lock_guard lock(m_mutex);
        ++m_calibrations;
        return !m_bFailing;
    }

    static platform::kits::KitXyz readingNumber(int number) {
        return {95.0 + 0.25 * number, 100.0 + 0.25 * number, 108.0 + 0.25 * number};
    }
    void setFailing(bool isFailing) {
        std::lock_guard lock(m_mutex);
        m_bFailing = isFailing;
    }
    int measurements() const {
        std::lock_guard lock(m_mutex);
        return m_measurements;
    }
    int calibrations() const {
        std::lock_guard lock(m_mutex);
        return m_calibrations;
    }
    std::vector<double> measuringTimes() const {
        std::lock_guard lock(m_mutex);
        return m_measuringTimes;
    }

private:
    mutable std::mutex m_mutex;
    int m_measurements = 0;
    int m_calibrations = 0;
    bool m_bFailing = false;
    std::vector<double> m_measuringTimes;
};

// Every kit answers from a SteppingInstrument, with a fresh script; no wait takes time.
class KitBench : public ::testing::Test {
protected:
    platform::kits::KitScript& script() { return platform::kits::script(); }
    // The names of the calls the kits were made since `from`.
    std::vector<std::string> callNamesSince(std::size_t from) const {
        const std::vector<std::string> names = platform::kits::script().callNames();
        return {names.begin() + static_cast<std::ptrdiff_t>(std::min(from, names.size())), names.end()};
    }

    platform::ScopedTimeScale noWaiting{0.0};
    platform::kits::ScopedKitScript freshScript;
    std::shared_ptr<SteppingInstrument> instrument = std::make_shared<SteppingInstrument>();
    platform::kits::ScopedKitInstrument installed{instrument};
};
